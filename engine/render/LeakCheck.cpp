// Sanitizer builds only: the leak checker that runs when the process exits stops every thread to
// scan their stacks, and Mesa's software rasteriser keeps worker threads alive until then, which
// can crash the checker ("Tracer caught signal 11"). A process that never made a GL context keeps
// the check; one that did skips it (its allocations were checked by the other tests).
#include <atomic>

namespace engine::render {

std::atomic<bool> g_glContextMade{false};

}  // namespace engine::render

#if defined(__SANITIZE_ADDRESS__)
#define CLIENT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLIENT_LEAK_CHECKED 1
#endif
#endif

#ifdef CLIENT_LEAK_CHECKED
extern "C" int __lsan_is_turned_off() {
    return engine::render::g_glContextMade.load() ? 1 : 0;
}
#endif
