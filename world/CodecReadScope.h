// Saves the codec's read cursor (buffer, length, position, error flag) and puts it back when the
// scope ends. The map file readers parse their own bytes with the codec's primitives; this keeps
// them from moving the cursor of a frame being read elsewhere, and from leaving the cursor on a
// buffer that is freed when the reader returns.
#pragma once

#include <span>

#include "net/NET.h"

class CodecReadScope {
public:
    CodecReadScope()
        : m_buffer(NET::readbuffer), m_len(NET::readlen), m_pos(NET::readpos), m_error(NET::readerror) {}
    ~CodecReadScope() {
        NET::readbuffer = m_buffer;
        NET::readlen = m_len;
        NET::readpos = m_pos;
        NET::readerror = m_error;
    }
    CodecReadScope(const CodecReadScope&) = delete;
    CodecReadScope& operator=(const CodecReadScope&) = delete;

private:
    std::span<const uint8_t> m_buffer;
    int m_len;
    int m_pos;
    bool m_error;
};
