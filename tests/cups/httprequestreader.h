#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Follows the HTTP requests on one connection as their bytes come, in
// whatever pieces: where each request's header and body end, and the IPP
// operation and request-id that open the body. libcups sends a body with a
// Content-Length, or chunked where it streams a document.
class HttpRequestReader
{
public:
    // Reads as much of bytes as belongs to the current request and returns
    // how many that is; the rest is the next request's, once next() is called.
    qsizetype feed(QByteArrayView bytes);
    // Starts on the next request, once this one is complete().
    void next() { *this = HttpRequestReader(); }

    bool headerComplete() const { return m_stage > Stage::Header; }
    bool complete() const { return m_stage == Stage::Done; }
    // The request's body is not coming, as when the client waits for a
    // "100 Continue" that it will not get.
    void skipBody() { m_stage = Stage::Done; }

    QByteArray header() const { return m_header; }
    QByteArray method() const;
    bool expectsContinue() const { return m_expectsContinue; }
    // The header without its "Expect: 100-continue" line.
    QByteArray headerWithoutExpect() const;

    // From the body's first eight bytes; -1 until they have come, or where
    // the body has none.
    int operation() const;
    int requestId() const;
    int versionMajor() const { return m_start.size() >= 2 ? uchar(m_start[0]) : 2; }
    int versionMinor() const { return m_start.size() >= 2 ? uchar(m_start[1]) : 0; }

private:
    enum class Stage { Header, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    void headerRead();
    void bodyRead(QByteArrayView bytes);

    Stage m_stage = Stage::Header;
    QByteArray m_header;
    QByteArray m_line; // a chunk's size or trailer line, as it comes
    QByteArray m_start; // the body's first bytes
    qint64 m_left = 0; // of the body, or of the current chunk
    bool m_expectsContinue = false;
};
