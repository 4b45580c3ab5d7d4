/*
 * Writes and reads a flat container of named byte blocks. After the magic and an entry count, each
 * entry is a name and its data, both preceded by their length, with integers in little-endian
 * order. pack() and unpack() mirror each other, so a change to a field's order or width must be
 * made in both.
 */
#include "skin/skinpack.h"

#include <QtEndian>

namespace skin {
namespace {

constexpr char Magic[] = {'Q', 'V', 'S', 'K', 'I', 'N', '\0', '\1'};
constexpr quint32 MaxEntries = 256;

class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {}
    bool take(qsizetype size, QByteArray *out)
    {
        // Compares with what is left instead of adding to m_at, so a huge length cannot overflow.
        // A failed take leaves the position where it was.
        if (size < 0 || m_data.size() - m_at < size)
            return false;
        *out = m_data.mid(m_at, size);
        m_at += size;
        return true;
    }
    template <class Int> bool take(Int *out)
    {
        QByteArray bytes;
        if (!take(sizeof(Int), &bytes))
            return false;
        *out = qFromLittleEndian<Int>(bytes.constData());
        return true;
    }
    bool atEnd() const { return m_at == m_data.size(); }

private:
    // Held by reference: the bytes must outlive the reader.
    const QByteArray &m_data;
    qsizetype m_at = 0;
};

template <class Int> void append(QByteArray &data, Int value)
{
    char bytes[sizeof(Int)];
    qToLittleEndian(value, bytes);
    data.append(bytes, sizeof(Int));
}

} // namespace

QByteArray pack(const QList<PackEntry> &entries)
{
    // The size is passed because the magic contains a zero byte, which would end a C string.
    QByteArray data(Magic, sizeof Magic);
    append<quint32>(data, quint32(entries.size()));
    for (const auto &[name, bytes] : entries) {
        const QByteArray encodedName = name.toUtf8();
        append<quint16>(data, quint16(encodedName.size()));
        data += encodedName;
        append<quint32>(data, quint32(bytes.size()));
        data += bytes;
    }
    return data;
}

// All or nothing: one field that does not fit, or bytes left over after the last entry, discards
// everything. An empty list is valid and takes 12 bytes, 8 of magic and 4 of count.
std::optional<QList<PackEntry>> unpack(const QByteArray &data)
{
    Reader reader(data);
    QByteArray magic;
    quint32 count = 0;
    if (!reader.take(sizeof Magic, &magic) || magic != QByteArray(Magic, sizeof Magic) || !reader.take(&count)
        || count > MaxEntries)
        return std::nullopt;
    QList<PackEntry> entries;
    for (quint32 i = 0; i < count; ++i) {
        quint16 nameLength = 0;
        quint32 dataLength = 0;
        QByteArray name, bytes;
        if (!reader.take(&nameLength) || !reader.take(nameLength, &name) || !reader.take(&dataLength)
            || !reader.take(qsizetype(dataLength), &bytes))
            return std::nullopt;
        entries.append({QString::fromUtf8(name), bytes});
    }
    if (!reader.atEnd())
        return std::nullopt;
    return entries;
}

} // namespace skin
