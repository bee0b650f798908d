#include "members/ContentScan.h"

#include "db/Error.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Looks for the (already folded) phrase in one block of bytes. Two of its
// bytes, the rarest ones, are checked first at every position, sixteen
// positions at a time where the processor allows; only where both agree is
// the whole phrase compared.
class Finder {
public:
    Finder(const QByteArray& phrase, const Table& fold) : m_phrase(phrase), m_fold(fold)
    {
        const qsizetype n = phrase.size();
        auto rarest = [&](qsizetype skip) {
            qsizetype best = skip == 0 && n > 1 ? 1 : 0;
            for (qsizetype i = 0; i < n; ++i)
                if (i != skip && commonness(uchar(phrase[i])) < commonness(uchar(phrase[best]))) best = i;
            return best;
        };
        m_first.offset = rarest(-1);
        m_second.offset = n > 1 ? rarest(m_first.offset) : m_first.offset;
        for (Probe* probe : {&m_first, &m_second}) {
            const uchar target = uchar(phrase[probe->offset]);
            for (int b = 0; b < 256; ++b)
                if (fold[b] == target) probe->bytes.push_back(uchar(b));
        }
    }

    // Whether the phrase begins anywhere in [0, size - length] of `block`.
    bool foundIn(const uchar* block, qsizetype size) const
    {
        const qsizetype starts = size - m_phrase.size() + 1;
        qsizetype p = 0;
#if defined(__SSE2__)
        if (m_first.bytes.size() <= 2 && m_second.bytes.size() <= 2) {
            auto spread = [](const Probe& probe, int i) {
                return _mm_set1_epi8(char(probe.bytes[std::min<size_t>(i, probe.bytes.size() - 1)]));
            };
            const __m128i a0 = spread(m_first, 0), a1 = spread(m_first, 1);
            const __m128i b0 = spread(m_second, 0), b1 = spread(m_second, 1);
            for (; p + 16 <= starts; p += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + p + m_first.offset));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + p + m_second.offset));
                const __m128i both = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, a0), _mm_cmpeq_epi8(a, a1)),
                                                   _mm_or_si128(_mm_cmpeq_epi8(b, b0), _mm_cmpeq_epi8(b, b1)));
                for (unsigned mask = unsigned(_mm_movemask_epi8(both)); mask; mask &= mask - 1)
                    if (matchesAt(block + p + std::countr_zero(mask))) return true;
            }
        }
#endif
        const uchar first = uchar(m_phrase[m_first.offset]);
        const uchar second = uchar(m_phrase[m_second.offset]);
        for (; p < starts; ++p)
            if (m_fold[block[p + m_first.offset]] == first && m_fold[block[p + m_second.offset]] == second
                && matchesAt(block + p))
                return true;
        return false;
    }

private:
    // A position in the phrase and every byte that folds to the phrase's byte there.
    struct Probe {
        qsizetype offset = 0;
        std::vector<uchar> bytes;
    };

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
    Probe m_first;
    Probe m_second;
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
