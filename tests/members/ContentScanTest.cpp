/*
 * Tests the content scan that looks for a typed phrase in a file's bytes, with or without ignoring
 * case. contains() reads a whole device, and Scanner takes the same bytes through repeated feed
 * calls and reports found() afterwards. Fixed cases cover edges, 16-bit text and 64 KiB page
 * boundaries. Random rounds compare the scan with QByteArray::contains on upper-cased bytes.
 * Further cases check that accented letters match in UTF-8 and Windows-1252, in either case, and
 * with the program's case folding.
 */
#include "members/ContentScan.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using members::contentscan::contains;

// QBuffer needs a non-const QByteArray pointer, so the bytes are copied into a local that outlives
// the read.
bool scan(const QByteArray& bytes, const QString& phrase, bool ignoreCase)
{
    QByteArray data = bytes;
    QBuffer file(&data);
    file.open(QIODevice::ReadOnly);
    return contains(file, phrase, ignoreCase);
}

// A phrase of bytes below 0x80, each one character.
QString ascii(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// Copies the UTF-16 code units' memory as raw bytes, so a zero byte sits next to each ASCII
// letter. A single letter can then match, but no run of two letters can.
QByteArray utf16(const char* text)
{
    const QString s = QString::fromLatin1(text);
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

TEST(ContentScan, Cases)
{
    // One 64 KiB page; "across two pages" starts the needle at offset 65533, so its last three
    // bytes fall in the second page.
    const QByteArray page(64 * 1024, 'x');
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray phrase;
        bool ignoreCase;
        bool found;
    } cases[] = {
        {"an occurrence inside a failed attempt", "AAB", "AB", false, true},
        {"runs of the first letter", "aaaaaaab", "aaab", true, true},
        {"case ignored", "xx hello WoRlD xx", "HELLO world", true, true},
        {"case kept", "xx hello WoRlD xx", "HELLO world", false, false},
        {"case kept, same case", "xx hello WoRlD xx", "hello WoRlD", false, true},
        {"on the first byte", "budget 2024", "BUDGET", true, true},
        {"on the last byte", "2024 budget", "BUDGET", true, true},
        {"the whole file", "budget", "Budget", true, true},
        {"longer than the file", "budge", "budget", true, false},
        {"empty phrase, empty file", "", "", true, true},
        {"empty file", "", "a", true, false},
        {"nearly there", "budgeX budgex", "budget", true, false},
        {"16-bit text, two characters", utf16("ALPHA"), "AL", true, false},
        {"16-bit text, one character", utf16("ALPHA"), "P", true, true},
        {"bytes beyond ASCII and zeros", QByteArray("\x00\xff\x80PK\x03\x04\x00", 8), QByteArray("\x03\x04\x00", 3),
         false, true},
        {"the rare byte is not the first", "the quick fox", "THE QUIZ", true, false},
        {"the rare byte is not the first, found", "and the quiz ends", "THE QUIZ", true, true},
        {"across two pages", page.left(page.size() - 3) + "needle" + page, "NEEDLE", true, true},
        {"just after the first page", page + "needle", "needle", false, true},
        {"ends on the first page's last byte", page.left(page.size() - 6) + "needle", "needle", false, true},
        {"a page of the phrase's first letter", QByteArray(3 * 64 * 1024, 'n') + "needle", "NEEDLE", true, true},
        {"longer than a page", QByteArray(200000, 'q') + "z", QByteArray(150000, 'q') + "z", false, true},
        {"longer than a page, missing", QByteArray(200000, 'q'), QByteArray(150000, 'q') + "z", false, false},
    };
    // Each phrase byte becomes one character through ascii(); every phrase here stays below 0x80.
    for (const auto& c : cases)
        EXPECT_EQ(scan(c.bytes, ascii(c.phrase), c.ignoreCase), c.found) << c.what;
}

// Against the plain search of the folded bytes, on random files of a small
// alphabet (many partial matches) with sizes around the page size.
TEST(ContentScan, AgreesWithAPlainSearchAcrossPageEdges)
{
    // A fixed seed keeps the rounds the same on every run, so a failing round can be repeated.
    QRandomGenerator random(20240611);
    const QByteArray alphabet = "abAB";
    for (int round = 0; round < 300; ++round) {
        // Sizes fall within 40 bytes of one, two or three pages: round 4 has 4 % 3 = 1, giving
        // 131072 plus or minus up to 40.
        const qsizetype size = 64 * 1024 + qsizetype(random.bounded(-40, 40)) + (round % 3) * 64 * 1024;
        QByteArray bytes(size, Qt::Uninitialized);
        // The file uses only "a" and "b", while the phrase draws from all four letters. A
        // case-kept search then finds a phrase only if it has no capitals.
        for (char& b : bytes) b = alphabet[random.bounded(2)];
        // Mostly too long to occur by chance: found where it was put, or not at all.
        QByteArray phrase(1 + random.bounded(40), Qt::Uninitialized);
        for (char& b : phrase) b = alphabet[random.bounded(4)];
        // Often put it across the first page's end.
        if (round % 2) bytes.replace(64 * 1024 - random.bounded(qsizetype(phrase.size())) - 1, phrase.size(), phrase.toLower());

        // Upper-casing both sides is a correct case-ignoring reference here, because every byte is
        // ASCII.
        const bool expected = bytes.toUpper().contains(phrase.toUpper());
        ASSERT_EQ(scan(bytes, ascii(phrase), true), expected) << "round " << round << " phrase " << phrase.constData();
        ASSERT_EQ(scan(bytes, ascii(phrase), false), bytes.contains(phrase)) << "round " << round;
    }
}

// A file handed over as it is written, in pieces of any size: one byte,
// fewer bytes than the phrase, none at all, or many.
TEST(ContentScan, FindsThePhraseHoweverTheFileIsCutIntoPieces)
{
    QRandomGenerator random(20250107);
    const QByteArray alphabet = "abAB";
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes(qsizetype(random.bounded(0, 600)), Qt::Uninitialized);
        for (char& b : bytes) b = alphabet[random.bounded(2)];
        QByteArray phrase(1 + random.bounded(12), Qt::Uninitialized);
        for (char& b : phrase) b = alphabet[random.bounded(4)];
        if (round % 2 && bytes.size() >= phrase.size())
            bytes.replace(random.bounded(bytes.size() - phrase.size() + 1), phrase.size(), phrase.toLower());
        // largest runs from 1 to 2×length+3; for a 5-byte phrase, pieces are capped somewhere
        // between 1 and 13 bytes, often below the phrase's length.
        const int largest = 1 + int(random.bounded(2 * int(phrase.size()) + 3));

        // Both scanners get the same pieces, so a case-ignoring and a case-kept match are checked
        // on identical cuts.
        members::contentscan::Scanner ignoring(ascii(phrase), true);
        members::contentscan::Scanner keeping(ascii(phrase), false);
        for (qsizetype at = 0; at < bytes.size();) {
            // n can be zero, which feeds an empty piece, and it is cut to the bytes that remain.
            // An empty file feeds nothing and must report not found.
            const qsizetype n = std::min<qsizetype>(random.bounded(largest + 1), bytes.size() - at);
            ignoring.feed(QByteArrayView(bytes).sliced(at, n));
            keeping.feed(QByteArrayView(bytes).sliced(at, n));
            at += n;
        }
        const bool expected = bytes.toUpper().contains(phrase.toUpper());
        ASSERT_EQ(ignoring.found(), expected) << "round " << round << " phrase " << phrase.constData();
        ASSERT_EQ(keeping.found(), bytes.contains(phrase)) << "round " << round << " phrase " << phrase.constData();
    }
}

// Letters beyond ASCII, in files written in UTF-8 or in Windows-1252: the
// phrase's case is ignored as the program's case folding has it.
TEST(ContentScan, LettersBeyondAsciiInUtf8AndWindows1252)
{
    // Phrases are given in UTF-8, and the file bytes are in UTF-8 or Windows-1252.
    const struct {
        const char* what;
        const char* phrase; // UTF-8
        QByteArray bytes;
        bool ignoreCase;
        bool found;
    } cases[] = {
        {"UTF-8, upper case", "café", "Le CAF\xc3\x89 du coin", true, true},
        {"UTF-8, capital first", "café", "Caf\xc3\xa9", true, true},
        {"UTF-8, as typed", "café", "au caf\xc3\xa9.", true, true},
        {"UTF-8, phrase in upper case", "CAFÉ", "au caf\xc3\xa9.", true, true},
        {"Windows-1252, upper case", "café", "Le CAF\xc9 du coin", true, true},
        {"Windows-1252, capital first", "café", "Caf\xe9", true, true},
        {"Windows-1252, as typed", "café", "au caf\xe9.", true, true},
        {"another accent", "café", "caf\xc3\xa8 caf\xe8", true, false},
        {"no accent", "café", "cafe CAFE", true, false},
        {"case kept, UTF-8", "café", "CAF\xc3\x89 caf\xc3\xa9", false, true},
        {"case kept, other case only", "café", "CAF\xc3\x89 CAF\xc9", false, false},
        {"case kept, Windows-1252", "café", "caf\xe9", false, true},
        {"Windows-1252 above 0x7F: OE ligature", "œuvre", "\x8cUVRE", true, true},
        {"Windows-1252 above 0x7F: S caron", "Škoda", "\x9akoda", true, true},
        {"Windows-1252 above 0x7F: Y diaeresis", "ÿ", "\x9f", true, true},
        {"Greek, final sigma", "σοφίας", "\xce\xa3\xce\x9f\xce\xa6\xce\x8a\xce\x91\xce\xa3", true, true},
        {"Cyrillic", "привет", "\xd0\x9f\xd0\xa0\xd0\x98\xd0\x92\xd0\x95\xd0\xa2", true, true},
        {"capital sharp s", "straße", "STRA\xe1\xba\x9e" "E", true, true},
        {"long s folds to s", "class", "cla\xc5\xbfs", true, true},
        {"Kelvin sign folds to k", "kilo", "\xe2\x84\xaaILO", true, true},
        {"Angstrom sign folds to a ring", "å", "\xe2\x84\xab", true, true},
        // A Windows-1252 "Ã" is the first byte of a UTF-8 "Ã".
        {"one spelling begins another, UTF-8", "ãb", "x\xc3\x83" "B", true, true},
        {"one spelling begins another, Windows-1252", "ãb", "x\xc3" "B", true, true},
        {"one spelling begins another, neither", "ãb", "x\xc3\x83\x83" "B", true, false},
        {"accents only", "éé", "\xc3\x89\xe9", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan(c.bytes, QString::fromUtf8(c.phrase), c.ignoreCase), c.found) << c.what;
}

// Against every byte sequence that writes the phrase, on random files of
// those sequences' bytes, handed over in pieces of any size.
TEST(ContentScan, FindsAccentedPhrasesHoweverTheFileIsCutIntoPieces)
{
    // Both é and É appear in the phrase, so with case ignored each position accepts four
    // spellings: two encodings times two cases.
    const QString phrase = QStringLiteral("\u00e9t\u00c9s");
    // é and É in UTF-8 and Windows-1252, t in both cases, s also as the long s.
    const QList<QByteArray> letter = {"\xc3\xa9", "\xc3\x89", "\xe9", "\xc9"};
    const QList<QByteArray> tee = {"t", "T"};
    const QList<QByteArray> ess = {"s", "S", "\xc5\xbf"};
    // The nested loops give 4 × 2 × 4 × 3 = 96 byte sequences, each of which counts as the phrase.
    QList<QByteArray> spellings;
    for (const QByteArray& a : letter)
        for (const QByteArray& b : tee)
            for (const QByteArray& c : letter)
                for (const QByteArray& d : ess) spellings << a + b + c + d;
    // The alphabet holds every byte those sequences use, plus an unaccented "e" that occurs in
    // none of them.
    const QByteArray alphabet = "\xc3\xa9\x89\xc9tTes\xc5\xbf";

    QRandomGenerator random(20260301);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes(qsizetype(random.bounded(0, 400)), Qt::Uninitialized);
        for (char& b : bytes) b = alphabet[random.bounded(int(alphabet.size()))];
        if (round % 2) {
            const QByteArray put = spellings[random.bounded(int(spellings.size()))];
            // The spelling is put in only when it fits. The longest is 7 bytes, from two 2-byte
            // letters, one "t" and the 2-byte long s.
            if (bytes.size() >= put.size()) bytes.replace(random.bounded(bytes.size() - put.size() + 1), put.size(), put);
        }
        bool expected = false;
        // The reference is a literal search for each of the 96 spellings, with no case folding of
        // its own.
        for (const QByteArray& s : spellings) expected = expected || bytes.contains(s);

        members::contentscan::Scanner scanner(phrase, true);
        // Pieces are at most 12 bytes and may be empty, so multi-byte letters are often split
        // between feeds.
        const int largest = 1 + int(random.bounded(12));
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype n = std::min<qsizetype>(random.bounded(largest + 1), bytes.size() - at);
            scanner.feed(QByteArrayView(bytes).sliced(at, n));
            at += n;
        }
        ASSERT_EQ(scanner.found(), expected) << "round " << round << " " << bytes.toHex().constData();
    }
}

} // namespace
