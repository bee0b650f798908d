#include "members/ContentScan.h"

#include "db/Error.h"

#include <QIODevice>
#include <QString>

#include <array>
#include <cstring>
#include <vector>

namespace members::contentscan {

namespace {

using Table = std::array<uchar, 256>;

// Bytes are read in pages of this size.
constexpr qsizetype kPage = 64 * 1024;

const Table& identity()
{
    static const Table table = [] {
        Table t{};
        for (int b = 0; b < 256; ++b) t[b] = uchar(b);
        return t;
    }();
    return table;
}

const Table& upperTable()
{
    static const Table table = [] {
        Table t = identity();
        for (int b = 'a'; b <= 'z'; ++b) t[b] = uchar(b - 'a' + 'A');
        // Beyond ASCII: only where the 8-bit encoding writes a letter and its
        // upper case as one byte each (a single-byte code page; never UTF-8).
        for (int b = 0x80; b < 256; ++b) {
            const QString letter = QString::fromLocal8Bit(QByteArray(1, char(b)));
            if (letter.size() != 1 || letter.at(0) == QChar::ReplacementCharacter) continue;
            const QString upper = letter.toUpper();
            const QByteArray back = upper.toLocal8Bit();
            if (upper.size() == 1 && back.size() == 1 && QString::fromLocal8Bit(back) == upper) t[b] = uchar(back.at(0));
        }
        return t;
    }();
    return table;
}

// How common a byte is in the files people store (text above all): the
// scan looks for the phrase's rarest byte, so that it stops as seldom as
// possible to compare.
int commonness(uchar b)
{
    static const char order[] = "etaoinsrhldcumfpgwybvkxjqz";
    if (b == ' ') return 255;
    if (b == 0 || b == 0xff) return 250;
    const uchar lower = (b >= 'A' && b <= 'Z') ? uchar(b - 'A' + 'a') : b;
    if (const char* at = std::strchr(order, lower); at && lower)
        return 240 - int(at - order) * 8;
    if (b >= '0' && b <= '9') return 120;
    if (b == '\n' || b == '\r' || b == '\t') return 150;
    if (b == '.' || b == ',' || b == '-') return 130;
    if (b >= 0x80) return 80;
    if (b < 0x20) return 40;
    return 60;
}

// Looks for the (already folded) phrase in one block of bytes.
class Finder {
public:
    Finder(const QByteArray& phrase, const Table& fold) : m_phrase(phrase), m_fold(fold)
    {
        // The position of the rarest byte, and every byte that folds to it.
        int best = 1000;
        for (qsizetype i = 0; i < phrase.size(); ++i) {
            const int c = commonness(uchar(phrase[i]));
            if (c < best) {
                best = c;
                m_anchor = i;
            }
        }
        const uchar target = uchar(phrase[m_anchor]);
        for (int b = 0; b < 256; ++b)
            if (fold[b] == target) m_variants.push_back(uchar(b));
    }

    // Whether the phrase begins anywhere in [0, size - length] of `block`.
    bool foundIn(const uchar* block, qsizetype size) const
    {
        const qsizetype n = m_phrase.size();
        if (size < n) return false;
        // Where the anchor byte of an occurrence may stand.
        const uchar* from = block + m_anchor;
        const uchar* to = block + (size - n) + m_anchor + 1;
        switch (m_variants.size()) {
        case 1:
            for (const uchar* p = from; p < to; ++p) {
                p = static_cast<const uchar*>(std::memchr(p, m_variants[0], size_t(to - p)));
                if (!p) return false;
                if (matchesAt(p - m_anchor)) return true;
            }
            return false;
        case 2: {
            // Both spellings of a letter: the nearer of the two next hits.
            const uchar* a = static_cast<const uchar*>(std::memchr(from, m_variants[0], size_t(to - from)));
            const uchar* b = static_cast<const uchar*>(std::memchr(from, m_variants[1], size_t(to - from)));
            while (a || b) {
                const bool takeA = a && (!b || a < b);
                const uchar* p = takeA ? a : b;
                if (matchesAt(p - m_anchor)) return true;
                const uchar* next = p + 1;
                const uchar* found = next < to ? static_cast<const uchar*>(std::memchr(next, takeA ? m_variants[0]
                                                                                                     : m_variants[1],
                                                                                        size_t(to - next)))
                                               : nullptr;
                (takeA ? a : b) = found;
            }
            return false;
        }
        default:
            for (const uchar* p = from; p < to; ++p)
                if (m_fold[*p] == uchar(m_phrase[m_anchor]) && matchesAt(p - m_anchor)) return true;
            return false;
        }
    }

private:
    bool matchesAt(const uchar* start) const
    {
        const qsizetype n = m_phrase.size();
        const uchar* want = reinterpret_cast<const uchar*>(m_phrase.constData());
        if (&m_fold == &identity()) return std::memcmp(start, want, size_t(n)) == 0;
        for (qsizetype i = 0; i < n; ++i)
            if (m_fold[start[i]] != want[i]) return false;
        return true;
    }

    QByteArray m_phrase;
    const Table& m_fold;
    qsizetype m_anchor = 0;
    std::vector<uchar> m_variants;
};

QByteArray folded(const QByteArray& bytes, const Table& table)
{
    QByteArray out = bytes;
    for (char& c : out) c = char(table[uchar(c)]);
    return out;
}

} // namespace

QByteArray upperCased(const QByteArray& bytes) { return folded(bytes, upperTable()); }

bool contains(QIODevice& file, const QByteArray& phrase, bool ignoreCase)
{
    if (phrase.isEmpty()) return true;
    const Table& fold = ignoreCase ? upperTable() : identity();
    const QByteArray wanted = folded(phrase, fold);
    const Finder finder(wanted, fold);

    // Each page is read after the last length - 1 bytes of the one before,
    // so that an occurrence across two pages is found whole.
    const qsizetype carry = wanted.size() - 1;
    std::vector<uchar> buffer(size_t(kPage + carry));
    qsizetype kept = 0;
    for (;;) {
        const qint64 got = file.read(reinterpret_cast<char*>(buffer.data()) + kept, kPage);
        if (got < 0) throw db::Error(QStringLiteral("The file could not be read: %1").arg(file.errorString()));
        if (got == 0) return false;
        const qsizetype size = kept + qsizetype(got);
        if (finder.foundIn(buffer.data(), size)) return true;
        kept = std::min(carry, size);
        std::memmove(buffer.data(), buffer.data() + size - kept, size_t(kept));
    }
}

} // namespace members::contentscan
