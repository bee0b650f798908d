#include "members/ContentScan.h"

#include "db/Error.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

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

QByteArray folded(const QByteArray& bytes, const Table& table)
{
    QByteArray out = bytes;
    for (char& c : out) c = char(table[uchar(c)]);
    return out;
}

// The bytes that the quick test of the scan looks for: at two positions of
// the phrase, one or two bytes each (a letter in both cases).
struct Probes {
    qsizetype firstOffset = 0;
    qsizetype secondOffset = 0;
    uchar first[2] = {};
    uchar second[2] = {};
};

#if defined(__GNUC__)
using Bytes16 = uchar __attribute__((vector_size(16)));
using Bytes32 = uchar __attribute__((vector_size(32)));

// The quick test on one vector of positions at a time: from `p` on, the
// first vector of positions (p up to p + its width) of which one or more
// hold both probes' bytes, or else where fewer than a vector of positions
// before `starts` remain. Written once with the compiler's vector types and
// built for the vector width at hand.
template <class Bytes>
[[gnu::always_inline]] inline qsizetype nextCandidates(const uchar* block, qsizetype p, qsizetype starts,
                                                       const Probes& probes)
{
    constexpr qsizetype width = sizeof(Bytes);
    const Bytes a0 = Bytes{} + probes.first[0], a1 = Bytes{} + probes.first[1];
    const Bytes b0 = Bytes{} + probes.second[0], b1 = Bytes{} + probes.second[1];
    for (; p + width <= starts; p += width) {
        Bytes a, b;
        std::memcpy(&a, block + p + probes.firstOffset, width);
        std::memcpy(&b, block + p + probes.secondOffset, width);
        const Bytes both = ((a == a0) | (a == a1)) & ((b == b0) | (b == b1));
        quint64 words[width / 8];
        std::memcpy(words, &both, width);
        quint64 any = 0;
        for (quint64 word : words) any |= word;
        if (any) break;
    }
    return p;
}

qsizetype nextCandidates16(const uchar* block, qsizetype p, qsizetype starts, const Probes& probes)
{
    return nextCandidates<Bytes16>(block, p, starts, probes);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] qsizetype nextCandidates32(const uchar* block, qsizetype p, qsizetype starts,
                                                   const Probes& probes)
{
    return nextCandidates<Bytes32>(block, p, starts, probes);
}
#endif

// The widest quick test that this processor runs.
struct QuickTest {
    qsizetype (*next)(const uchar*, qsizetype, qsizetype, const Probes&);
    qsizetype width;
};

const QuickTest& quickTest()
{
#if defined(__x86_64__) || defined(__i386__)
    static const QuickTest test = __builtin_cpu_supports("avx2") ? QuickTest{nextCandidates32, 32}
                                                                 : QuickTest{nextCandidates16, 16};
#else
    static const QuickTest test{nextCandidates16, 16};
#endif
    return test;
}
#endif

} // namespace

QByteArray upperCased(const QByteArray& bytes) { return folded(bytes, upperTable()); }

// Looks for the (already folded) phrase in one block of bytes. Two of its
// bytes, the rarest ones, are checked first, a vector of positions at a
// time where the compiler allows; only where both agree is the whole phrase
// compared.
class Scanner::Finder {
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
        m_probes.firstOffset = rarest(-1);
        m_probes.secondOffset = n > 1 ? rarest(m_probes.firstOffset) : m_probes.firstOffset;
        // Every byte that folds to the phrase's byte at a probe; the quick
        // test takes at most two.
        auto spell = [&](qsizetype offset, uchar (&bytes)[2]) {
            int count = 0;
            for (int b = 0; b < 256; ++b) {
                if (fold[b] != uchar(phrase[offset])) continue;
                if (count < 2) bytes[count] = uchar(b);
                ++count;
            }
            if (count == 1) bytes[1] = bytes[0];
            return count <= 2;
        };
        m_quick = spell(m_probes.firstOffset, m_probes.first) & spell(m_probes.secondOffset, m_probes.second);
    }

    // Whether the phrase lies anywhere inside `block`.
    bool foundIn(const uchar* block, qsizetype size) const
    {
        const qsizetype starts = size - m_phrase.size() + 1;
        qsizetype p = 0;
#if defined(__GNUC__)
        if (m_quick) {
            const QuickTest& quick = quickTest();
            for (;;) {
                p = quick.next(block, p, starts, m_probes);
                if (p + quick.width > starts) break;
                for (const qsizetype end = p + quick.width; p < end; ++p)
                    if (matchesAt(block, p)) return true;
            }
        }
#endif
        for (; p < starts; ++p)
            if (matchesAt(block, p)) return true;
        return false;
    }

private:
    // Whether the phrase begins at `p`: its probes first, then every byte.
    bool matchesAt(const uchar* block, qsizetype p) const
    {
        const uchar* want = reinterpret_cast<const uchar*>(m_phrase.constData());
        const uchar* start = block + p;
        if (m_fold[start[m_probes.firstOffset]] != want[m_probes.firstOffset]
            || m_fold[start[m_probes.secondOffset]] != want[m_probes.secondOffset])
            return false;
        const qsizetype n = m_phrase.size();
        if (&m_fold == &identity()) return std::memcmp(start, want, size_t(n)) == 0;
        for (qsizetype i = 0; i < n; ++i)
            if (m_fold[start[i]] != want[i]) return false;
        return true;
    }

    QByteArray m_phrase;
    const Table& m_fold;
    Probes m_probes;
    bool m_quick = false;
};

Scanner::Scanner(const QByteArray& phrase, bool ignoreCase) : m_length(phrase.size()), m_found(phrase.isEmpty())
{
    if (m_found) return;
    const Table& fold = ignoreCase ? upperTable() : identity();
    m_finder = std::make_unique<const Finder>(folded(phrase, fold), fold);
}

Scanner::~Scanner() = default;

void Scanner::feed(QByteArrayView page)
{
    if (m_found || page.isEmpty()) return;
    // An occurrence that begins in the pages before and ends in this one
    // lies within the kept tail and this page's first length - 1 bytes.
    const qsizetype keep = m_length - 1;
    if (!m_tail.isEmpty()) {
        const qsizetype tailSize = m_tail.size();
        m_tail.append(page.first(std::min(keep, page.size())));
        m_found = m_finder->foundIn(reinterpret_cast<const uchar*>(m_tail.constData()), m_tail.size());
        m_tail.truncate(tailSize);
        if (m_found) return;
    }
    m_found = m_finder->foundIn(reinterpret_cast<const uchar*>(page.data()), page.size());
    if (m_found) return;
    // Kept for the next page: the last length - 1 bytes handed over, which
    // are this page's own unless it is shorter than that.
    if (page.size() >= keep) m_tail.clear();
    m_tail.append(page.last(std::min(keep, page.size())));
    m_tail.remove(0, m_tail.size() - keep);
}

bool contains(QIODevice& file, const QByteArray& phrase, bool ignoreCase)
{
    Scanner scanner(phrase, ignoreCase);
    QByteArray page(kPage, Qt::Uninitialized);
    while (!scanner.found()) {
        const qint64 got = file.read(page.data(), kPage);
        if (got < 0) throw db::Error(QStringLiteral("The file could not be read: %1").arg(file.errorString()));
        if (got == 0) break;
        scanner.feed(QByteArrayView(page.constData(), got));
    }
    return scanner.found();
}

} // namespace members::contentscan
