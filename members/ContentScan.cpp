#include "members/ContentScan.h"

#include "db/Error.h"
#include "db/Folding.h"

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <optional>
#include <vector>

namespace members::contentscan {

namespace {

// Bytes are read in pages of this size.
constexpr qsizetype kPage = 64 * 1024;

using ByteSet = std::bitset<256>;

QString textOf(char32_t c) { return QString::fromUcs4(&c, 1); }

// The characters that case folding takes to one text, for every text that
// two or more characters fold to, keyed by that text. Read once from
// the program's case folding (db::caseFolded()), over every character there
// is.
const QHash<QString, std::vector<char32_t>>& foldingClasses()
{
    static const QHash<QString, std::vector<char32_t>> classes = [] {
        QHash<QString, std::vector<char32_t>> all;
        char16_t units[2];
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c < 0xE000) continue; // surrogate halves are no characters
            qsizetype n = 1;
            if (QChar::requiresSurrogates(c)) {
                units[0] = QChar::highSurrogate(c);
                units[1] = QChar::lowSurrogate(c);
                n = 2;
            } else {
                units[0] = char16_t(c);
            }
            const QString one = QString::fromRawData(reinterpret_cast<const QChar*>(units), n);
            const QString folded = db::caseFolded(one);
            if (folded != one) all[QString(folded)].push_back(c);
        }
        // Each class holds the text it folds to, where that is one character.
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QList<uint> target = it.key().toUcs4();
            if (target.size() == 1 && std::find(it->begin(), it->end(), char32_t(target[0])) == it->end())
                it->push_back(char32_t(target[0]));
        }
        return all;
    }();
    return classes;
}

// Every character that ignoring case stands for `c`: itself and each one
// that folds to the same text.
std::vector<char32_t> sameLetter(char32_t c)
{
    const auto& classes = foldingClasses();
    const auto it = classes.constFind(db::caseFolded(textOf(c)));
    std::vector<char32_t> out = it == classes.constEnd() ? std::vector<char32_t>{} : *it;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

// The byte of a character in Windows' Western encoding (Windows-1252), where
// it has one: ASCII and Latin-1's upper half as they are, and the
// typographic characters and letters that it puts in 0x80 to 0x9F.
std::optional<uchar> windows1252(char32_t c)
{
    static constexpr char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return uchar(c);
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c) return uchar(0x80 + i);
    return std::nullopt;
}

// One character of the phrase: every byte sequence that writes it (or,
// ignoring case, a character of the same letter) in one of the encodings
// looked for.
struct Unit {
    std::vector<QByteArray> spellings;
    // The spellings of one byte, and the first byte of every spelling.
    ByteSet single;
    ByteSet first;
    qsizetype shortest = 0;
    qsizetype longest = 0;
    // No spelling begins with another, so at most one fits at a place.
    bool prefixFree = true;
    // A letter of ASCII is written in one byte; the few other characters
    // that fold to it (the long s, the Kelvin sign) take more and are rare.
    // The quick test looks for the usual spellings only; the rare ones are
    // looked for apart.
    qsizetype usualWidth = 0; // 0: the usual spellings differ in length
    std::vector<QByteArray> rare;

    Unit(char32_t character, const std::vector<char32_t>& characters)
    {
        auto add = [this](const QByteArray& bytes) {
            if (!bytes.isEmpty() && std::find(spellings.begin(), spellings.end(), bytes) == spellings.end())
                spellings.push_back(bytes);
        };
        for (char32_t c : characters) {
            const QString text = textOf(c);
            add(text.toUtf8());
            if (const std::optional<uchar> b = windows1252(c)) add(QByteArray(1, char(*b)));
            // The system's 8-bit encoding, where it writes the character.
            const QByteArray local = text.toLocal8Bit();
            if (QString::fromLocal8Bit(local) == text) add(local);
        }
        shortest = spellings.front().size();
        for (const QByteArray& s : spellings) {
            shortest = std::min(shortest, s.size());
            longest = std::max(longest, s.size());
            first.set(uchar(s[0]));
            if (s.size() == 1) single.set(uchar(s[0]));
            for (const QByteArray& other : spellings)
                if (other.size() > s.size() && other.startsWith(s)) prefixFree = false;
        }
        if (character < 0x80) {
            usualWidth = 1;
            for (const QByteArray& s : spellings)
                if (s.size() > 1) rare.push_back(s);
        } else if (shortest == longest) {
            usualWidth = shortest;
        }
    }

    // The usual spellings.
    bool usual(const QByteArray& spelling) const
    {
        return std::find(rare.begin(), rare.end(), spelling) == rare.end();
    }

    // The length of the spelling that lies at `at`, or -1 when none does.
    // Only for a unit whose spellings are prefix free.
    qsizetype spelledAt(const uchar* block, qsizetype size, qsizetype at) const
    {
        if (at >= size || !first[block[at]]) return -1;
        if (single[block[at]]) return 1;
        for (const QByteArray& s : spellings)
            if (s.size() > 1 && at + s.size() <= size && std::memcmp(block + at, s.constData(), size_t(s.size())) == 0)
                return s.size();
        return -1;
    }
};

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
// hold both probes' bytes, with those positions as the bits of `found`, or
// else where fewer than a vector of positions before `starts` remain.
// Written once with the compiler's vector types and built for the vector
// width at hand.
template <class Bytes>
[[gnu::always_inline]] inline qsizetype nextCandidates(const uchar* block, qsizetype p, qsizetype starts,
                                                       const Probes& probes, quint32& found)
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
        if (any) {
            uchar lanes[width];
            std::memcpy(lanes, &both, width);
            found = 0;
            for (qsizetype i = 0; i < width; ++i) found |= quint32(lanes[i] & 1) << i;
            break;
        }
    }
    return p;
}

qsizetype nextCandidates16(const uchar* block, qsizetype p, qsizetype starts, const Probes& probes, quint32& found)
{
    return nextCandidates<Bytes16>(block, p, starts, probes, found);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] qsizetype nextCandidates32(const uchar* block, qsizetype p, qsizetype starts,
                                                   const Probes& probes, quint32& found)
{
    return nextCandidates<Bytes32>(block, p, starts, probes, found);
}
#endif

// The widest quick test that this processor runs.
struct QuickTest {
    qsizetype (*next)(const uchar*, qsizetype, qsizetype, const Probes&, quint32&);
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

// Looks for the phrase in one block of bytes. Its characters may take a
// varying number of bytes each; a stretch of characters that usually take
// a fixed number is the anchor. Two of the anchor's bytes, the rarest
// ones, are checked first, a vector of positions at a time where the
// compiler allows; only where both agree is the whole phrase compared.
// Occurrences that use a rare spelling are found by that spelling.
class Scanner::Finder {
public:
    Finder(const QString& phrase, bool ignoreCase)
    {
        QHash<char32_t, qsizetype> known;
        for (const uint c : phrase.toUcs4()) {
            auto it = known.constFind(char32_t(c));
            if (it == known.constEnd()) {
                it = known.insert(char32_t(c), m_kinds.size());
                m_kinds.emplace_back(char32_t(c),
                                     ignoreCase ? sameLetter(char32_t(c)) : std::vector<char32_t>{char32_t(c)});
                m_prefixFree = m_prefixFree && m_kinds.back().prefixFree;
            }
            m_order.push_back(*it);
        }
        // Where each rare spelling can stand: the characters it spells, and
        // the bytes the characters before them take at least and at most.
        qsizetype before = 0, mostBefore = 0;
        for (qsizetype i = 0, n = qsizetype(m_order.size()); i < n; ++i) {
            const Unit& u = unit(i);
            for (const QByteArray& spelling : u.rare) {
                auto it = std::find_if(m_rare.begin(), m_rare.end(),
                                       [&](const RareSpelling& r) { return r.bytes == spelling; });
                if (it == m_rare.end()) {
                    Probes probes;
                    probes.secondOffset = 1;
                    probes.first[0] = probes.first[1] = uchar(spelling[0]);
                    probes.second[0] = probes.second[1] = uchar(spelling[1]);
                    it = m_rare.insert(m_rare.end(), {spelling, {}, probes});
                }
                it->places.push_back({before, mostBefore});
            }
            before += u.shortest;
            mostBefore += u.longest;
        }
        m_shortest = before;
        m_longest = mostBefore;
        chooseAnchor();
    }

    qsizetype longest() const { return m_longest; }

    // Whether the phrase lies anywhere inside `block`.
    bool foundIn(const uchar* block, qsizetype size) const
    {
        // The places where the anchor can begin.
        const qsizetype starts = size - m_anchorBytes - m_minAfter + 1;
        qsizetype p = m_minBefore;
        if (size < m_shortest) return false;
        if (p >= starts) return spelledWithARareSpelling(block, size);
#if defined(__GNUC__)
        if (m_quick) {
            const QuickTest& quick = quickTest();
            for (;;) {
                quint32 found = 0;
                p = quick.next(block, p, starts, m_probes, found);
                if (p + quick.width > starts) break;
                for (; found; found &= found - 1)
                    if (placedAt(block, size, p + std::countr_zero(found))) return true;
                p += quick.width;
            }
        }
#endif
        for (; p < starts; ++p)
            if (anchoredAt(block, size, p)) return true;
        return spelledWithARareSpelling(block, size);
    }

private:
    const Unit& unit(qsizetype i) const { return m_kinds[m_order[i]]; }

    // The anchor: of the stretches of characters that are each usually
    // written in a fixed number of bytes, the one whose two rarest bytes
    // (among the places that hold at most two values) are the rarest, the
    // longer one where two are alike. The quick test looks for those two
    // bytes; an occurrence with a rare spelling in the anchor is found by
    // its rare spelling instead.
    void chooseAnchor()
    {
        struct Place {
            qsizetype offset = 0;
            ByteSet bytes;
            int commonness = 0;
        };
        struct Stretch {
            qsizetype from = 0, to = 0, bytes = 0;
            Place rarest, next;
            bool probed = false;
            // Rarer probes first, then more bytes.
            bool betterThan(const Stretch& other) const
            {
                if (probed != other.probed) return probed;
                if (probed && next.commonness != other.next.commonness) return next.commonness < other.next.commonness;
                if (probed && rarest.commonness != other.rarest.commonness)
                    return rarest.commonness < other.rarest.commonness;
                return bytes > other.bytes;
            }
        };
        const qsizetype n = qsizetype(m_order.size());
        Stretch best;
        for (qsizetype from = 0; from < n;) {
            Stretch stretch;
            stretch.from = from;
            std::vector<Place> places;
            qsizetype to = from;
            for (; to < n && unit(to).usualWidth > 0; ++to) {
                const Unit& u = unit(to);
                for (qsizetype k = 0; k < u.usualWidth; ++k, ++stretch.bytes) {
                    Place place{stretch.bytes, {}, 0};
                    for (const QByteArray& spelling : u.spellings)
                        if (u.usual(spelling)) place.bytes.set(uchar(spelling[k]));
                    if (place.bytes.count() > 2) continue;
                    for (int b = 0; b < 256; ++b)
                        if (place.bytes.test(b)) place.commonness = std::max(place.commonness, commonness(uchar(b)));
                    places.push_back(place);
                }
            }
            stretch.to = to;
            if (!places.empty()) {
                std::stable_sort(places.begin(), places.end(),
                                 [](const Place& a, const Place& b) { return a.commonness < b.commonness; });
                stretch.rarest = places[0];
                stretch.next = places.size() > 1 ? places[1] : places[0];
                stretch.probed = true;
            }
            if (stretch.bytes > 0 && stretch.betterThan(best)) best = stretch;
            from = to + 1;
        }

        m_anchorBytes = best.bytes;
        for (qsizetype i = 0; i < best.from; ++i) {
            m_minBefore += unit(i).shortest;
            m_maxBefore += unit(i).longest;
        }
        for (qsizetype i = best.to; i < n; ++i) m_minAfter += unit(i).shortest;
        if (!best.probed) return;
        auto spell = [](const ByteSet& bytes, uchar (&out)[2]) {
            int count = 0;
            for (int b = 0; b < 256; ++b)
                if (bytes.test(b)) out[count++] = uchar(b);
            if (count == 1) out[1] = out[0];
        };
        m_probes.firstOffset = best.rarest.offset;
        m_probes.secondOffset = best.next.offset;
        spell(best.rarest.bytes, m_probes.first);
        spell(best.next.bytes, m_probes.second);
        m_probeBytes[0] = best.rarest.bytes;
        m_probeBytes[1] = best.next.bytes;
        m_quick = true;
    }

    // Whether the phrase lies where its anchor would begin at `p`.
    bool anchoredAt(const uchar* block, qsizetype size, qsizetype p) const
    {
        if (m_quick
            && (!m_probeBytes[0][block[p + m_probes.firstOffset]] || !m_probeBytes[1][block[p + m_probes.secondOffset]]))
            return false;
        return placedAt(block, size, p);
    }

    // The same once the anchor's probes agree.
    bool placedAt(const uchar* block, qsizetype size, qsizetype p) const
    {
        for (qsizetype at = std::max<qsizetype>(0, p - m_maxBefore); at <= p - m_minBefore; ++at)
            if (spelledFrom(block, size, at)) return true;
        return false;
    }

    // Whether the phrase lies anywhere inside `block` written with one of
    // its rare spellings; each place where such a spelling lies is tried.
    bool spelledWithARareSpelling(const uchar* block, qsizetype size) const
    {
        for (const RareSpelling& rare : m_rare) {
            const qsizetype length = rare.bytes.size();
            // Where the spelling lies at h: the phrase is tried from each
            // place its characters before can make it begin.
            auto spelledAround = [&](qsizetype h) {
                if (std::memcmp(block + h, rare.bytes.constData(), size_t(length)) != 0) return false;
                for (const auto& [least, most] : rare.places)
                    for (qsizetype from = std::max<qsizetype>(0, h - most); from <= h - least; ++from)
                        if (spelledFrom(block, size, from)) return true;
                return false;
            };
            const qsizetype starts = size - length + 1;
            qsizetype h = 0;
#if defined(__GNUC__)
            // Its first two bytes together, a vector of places at a time: in
            // bytes that are no text, its lead byte alone is common.
            const QuickTest& quick = quickTest();
            for (;;) {
                quint32 found = 0;
                h = quick.next(block, h, starts, rare.probes, found);
                if (h + quick.width > starts) break;
                for (; found; found &= found - 1)
                    if (spelledAround(h + std::countr_zero(found))) return true;
                h += quick.width;
            }
#endif
            const uchar lead = uchar(rare.bytes[0]);
            for (const uchar* at = block + h; at < block + starts; ++at) {
                at = static_cast<const uchar*>(std::memchr(at, lead, size_t(block + starts - at)));
                if (!at) break;
                if (spelledAround(at - block)) return true;
            }
        }
        return false;
    }

    // Whether the whole phrase is written from `at` on.
    bool spelledFrom(const uchar* block, qsizetype size, qsizetype at) const
    {
        if (at >= size || !unit(0).first[block[at]]) return false;
        if (!m_prefixFree) return spelledFromTryingEach(block, size, at);
        for (qsizetype i = 0, n = qsizetype(m_order.size()); i < n; ++i) {
            const qsizetype length = unit(i).spelledAt(block, size, at);
            if (length < 0) return false;
            at += length;
        }
        return true;
    }

    // The same where one spelling of a character can begin another (a
    // Windows-1252 "Ã" is the first byte of a UTF-8 "Ã"): each that fits is
    // tried in turn.
    bool spelledFromTryingEach(const uchar* block, qsizetype size, qsizetype at) const
    {
        const qsizetype n = qsizetype(m_order.size());
        // For each character matched so far: where it began and the next spelling to try.
        QVarLengthArray<std::pair<qsizetype, qsizetype>, 64> tried{{at, 0}};
        while (!tried.empty()) {
            auto& [begin, next] = tried.back();
            const Unit& u = unit(qsizetype(tried.size()) - 1);
            bool fits = false;
            while (next < qsizetype(u.spellings.size()) && !fits) {
                const QByteArray& s = u.spellings[next++];
                fits = begin + s.size() <= size && std::memcmp(block + begin, s.constData(), size_t(s.size())) == 0;
                if (fits) {
                    if (qsizetype(tried.size()) == n) return true;
                    tried.emplace_back(begin + s.size(), 0);
                }
            }
            if (!fits) tried.pop_back();
        }
        return false;
    }

    struct RareSpelling {
        QByteArray bytes;
        // For each character it spells: what those before take at least and at most.
        std::vector<std::pair<qsizetype, qsizetype>> places;
        // Its first two bytes, for the quick test (a rare spelling takes
        // two bytes or more).
        Probes probes;
    };

    // The characters of the phrase, each told once, and the phrase as their indices.
    std::vector<Unit> m_kinds;
    std::vector<qsizetype> m_order;
    bool m_prefixFree = true;
    qsizetype m_shortest = 0;
    qsizetype m_longest = 0;
    qsizetype m_anchorBytes = 0;
    // What the characters before the anchor take at least and at most, and
    // those after it at least.
    qsizetype m_minBefore = 0;
    qsizetype m_maxBefore = 0;
    qsizetype m_minAfter = 0;
    Probes m_probes;
    ByteSet m_probeBytes[2];
    bool m_quick = false;
    std::vector<RareSpelling> m_rare;
};

Scanner::Scanner(const QString& phrase, bool ignoreCase) : m_found(phrase.isEmpty())
{
    if (m_found) return;
    m_finder = std::make_unique<const Finder>(phrase, ignoreCase);
    m_longest = m_finder->longest();
}
Scanner::~Scanner() = default;

void Scanner::feed(QByteArrayView page)
{
    if (m_found || page.isEmpty()) return;
    // An occurrence that begins in the pages before and ends in this one
    // lies within the kept tail and this page's first longest - 1 bytes.
    const qsizetype keep = m_longest - 1;
    if (!m_tail.isEmpty()) {
        const qsizetype tailSize = m_tail.size();
        m_tail.append(page.first(std::min(keep, page.size())));
        m_found = m_finder->foundIn(reinterpret_cast<const uchar*>(m_tail.constData()), m_tail.size());
        m_tail.truncate(tailSize);
        if (m_found) return;
    }
    m_found = m_finder->foundIn(reinterpret_cast<const uchar*>(page.data()), page.size());
    if (m_found) return;
    // Kept for the next page: the last longest - 1 bytes handed over, which
    // are this page's own unless it is shorter than that.
    if (page.size() >= keep) m_tail.clear();
    m_tail.append(page.last(std::min(keep, page.size())));
    m_tail.remove(0, m_tail.size() - keep);
}

bool contains(QIODevice& file, const QString& phrase, bool ignoreCase)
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
