// A port on 127.0.0.1 that refuses connections: bound, so that no other socket gets it, but not
// listening. A connect to it fails at once.
#pragma once

namespace testsupport {

class RefusingPort {
public:
    RefusingPort();  // throws std::runtime_error when no port can be bound
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace testsupport
