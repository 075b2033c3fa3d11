/*
 * Reads one HTTP request from pieces of any size, as a state machine whose stage, partial line and
 * remaining byte count survive between calls. The header is gathered first and decides whether a
 * sized body, a chunked body or nothing follows. Body bytes are counted but not kept, except for
 * the first eight, from which the IPP operation and request id are read.
 */
#include "httprequestreader.h"

#include <QList>

namespace {

constexpr qsizetype IppStart = 8; // version, operation, request-id
const QByteArray HeaderEnd = QByteArrayLiteral("\r\n\r\n");

} // namespace

// Returns how many bytes were used. Once the request is complete the rest is left to the caller,
// so a count below the piece's size means that something follows the request.
qsizetype HttpRequestReader::feed(QByteArrayView bytes)
{
    qsizetype used = 0;
    // Appends to m_line up to its end; true once the line is whole.
    const auto readLine = [&] {
        const qsizetype end = bytes.sliced(used).indexOf('\n');
        const qsizetype take = end < 0 ? bytes.size() - used : end + 1;
        m_line += bytes.sliced(used, take);
        used += take;
        return end >= 0;
    };
    const auto readBody = [&] {
        // With 10 bytes still due and 4 at hand, 4 are taken, 6 stay due and the stage does not
        // change.
        const qsizetype take = qsizetype(qMin<qint64>(m_left, bytes.size() - used));
        bodyRead(bytes.sliced(used, take));
        used += take;
        m_left -= take;
        return m_left == 0;
    };
    while (used < bytes.size() && m_stage != Stage::Done) {
        switch (m_stage) {
        case Stage::Header: {
            // The end may come split over two pieces.
            const qsizetype from = qMax<qsizetype>(0, m_header.size() - (HeaderEnd.size() - 1));
            // The whole piece is added, then what lies past the blank line is cut off again and
            // left unused, for the next round to read as body. Of a 120-byte first piece with a
            // 100-byte header, 20 bytes are given back.
            m_header += bytes.sliced(used);
            const qsizetype end = m_header.indexOf(HeaderEnd, from);
            if (end < 0) {
                used = bytes.size();
                break;
            }
            const qsizetype extra = m_header.size() - (end + HeaderEnd.size());
            m_header.chop(extra);
            used = bytes.size() - extra;
            headerRead();
            break;
        }
        case Stage::Body:
            if (readBody())
                m_stage = Stage::Done;
            break;
        case Stage::ChunkSize:
            if (readLine()) {
                bool ok = false;
                // The size is hexadecimal and may carry an extension: "1a;x=y" gives 26. Size 0
                // marks the last chunk, after which only trailer lines come.
                m_left = m_line.split(';').first().trimmed().toLongLong(&ok, 16);
                m_line.clear();
                m_stage = !ok || m_left == 0 ? Stage::Trailer : Stage::ChunkData;
            }
            break;
        case Stage::ChunkData:
            if (readBody())
                m_stage = Stage::ChunkEnd;
            break;
        // The line break that closes a chunk's data is not counted in its size, so it is read
        // apart.
        case Stage::ChunkEnd:
            if (readLine()) {
                m_line.clear();
                m_stage = Stage::ChunkSize;
            }
            break;
        case Stage::Trailer:
            if (readLine()) {
                const bool empty = m_line.trimmed().isEmpty();
                m_line.clear();
                if (empty)
                    m_stage = Stage::Done;
            }
            break;
        case Stage::Done:
            break;
        }
    }
    return used;
}

void HttpRequestReader::headerRead()
{
    qint64 length = 0;
    bool chunked = false;
    const QList<QByteArray> lines = m_header.split('\n');
    // The request line is skipped. Splitting at the line feed leaves a carriage return on each
    // line, which trimmed() removes.
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "transfer-encoding")
            chunked = value.contains("chunked");
        else if (name == "expect")
            m_expectsContinue = value == "100-continue";
    }
    // Chunked coding wins over a Content-Length.
    if (chunked) {
        m_stage = Stage::ChunkSize;
    } else if (length > 0) {
        m_left = length;
        m_stage = Stage::Body;
    } else {
        // Without a body the request must be done at once: feed() runs its stages only while bytes
        // are left, and none may follow.
        m_stage = Stage::Done;
    }
}

void HttpRequestReader::bodyRead(QByteArrayView bytes)
{
    // Chunk framing never gets here, so the eight bytes come together even when split over chunks:
    // with 5 held, at most 3 more are taken.
    if (m_start.size() < IppStart)
        m_start += bytes.first(qMin(bytes.size(), IppStart - m_start.size()));
}

QByteArray HttpRequestReader::method() const
{
    return m_header.left(m_header.indexOf(' '));
}

QByteArray HttpRequestReader::headerWithoutExpect() const
{
    QList<QByteArray> kept;
    // The carriage returns and the closing blank line stay in the pieces, so the joined header
    // still ends properly.
    for (const QByteArray &line : m_header.split('\n')) {
        if (!line.toLower().startsWith("expect:"))
            kept.append(line);
    }
    return kept.join('\n');
}

int HttpRequestReader::operation() const
{
    if (m_start.size() < 4)
        return -1;
    // Big-endian, after the two version bytes: 0x01 0x02 gives 258. The uchar casts keep bytes
    // from 0x80 up from turning negative where char is signed.
    return (uchar(m_start[2]) << 8) | uchar(m_start[3]);
}

int HttpRequestReader::requestId() const
{
    if (m_start.size() < IppStart)
        return -1;
    return int((uint(uchar(m_start[4])) << 24) | (uint(uchar(m_start[5])) << 16)
               | (uint(uchar(m_start[6])) << 8) | uint(uchar(m_start[7])));
}
