#include "members/ContentScan.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using members::contentscan::contains;

bool scan(const QByteArray& bytes, const QByteArray& phrase, bool ignoreCase)
{
    QByteArray data = bytes;
    QBuffer file(&data);
    file.open(QIODevice::ReadOnly);
    return contains(file, phrase, ignoreCase);
}

QByteArray utf16(const char* text)
{
    const QString s = QString::fromLatin1(text);
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

TEST(ContentScan, Cases)
{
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
    for (const auto& c : cases)
        EXPECT_EQ(scan(c.bytes, c.phrase, c.ignoreCase), c.found) << c.what;
}

// Against the plain search of the folded bytes, on random files of a small
// alphabet (many partial matches) with sizes around the page size.
TEST(ContentScan, AgreesWithAPlainSearchAcrossPageEdges)
{
    QRandomGenerator random(20240611);
    const QByteArray alphabet = "abAB";
    for (int round = 0; round < 300; ++round) {
        const qsizetype size = 64 * 1024 + qsizetype(random.bounded(-40, 40)) + (round % 3) * 64 * 1024;
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& b : bytes) b = alphabet[random.bounded(2)];
        // Mostly too long to occur by chance: found where it was put, or not at all.
        QByteArray phrase(1 + random.bounded(40), Qt::Uninitialized);
        for (char& b : phrase) b = alphabet[random.bounded(4)];
        // Often put it across the first page's end.
        if (round % 2) bytes.replace(64 * 1024 - random.bounded(qsizetype(phrase.size())) - 1, phrase.size(), phrase.toLower());

        const bool expected = members::contentscan::upperCased(bytes).contains(members::contentscan::upperCased(phrase));
        ASSERT_EQ(scan(bytes, phrase, true), expected) << "round " << round << " phrase " << phrase.constData();
        ASSERT_EQ(scan(bytes, phrase, false), bytes.contains(phrase)) << "round " << round;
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
        const int largest = 1 + int(random.bounded(2 * int(phrase.size()) + 3));

        members::contentscan::Scanner ignoring(phrase, true);
        members::contentscan::Scanner keeping(phrase, false);
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype n = std::min<qsizetype>(random.bounded(largest + 1), bytes.size() - at);
            ignoring.feed(QByteArrayView(bytes).sliced(at, n));
            keeping.feed(QByteArrayView(bytes).sliced(at, n));
            at += n;
        }
        const bool expected = members::contentscan::upperCased(bytes).contains(members::contentscan::upperCased(phrase));
        ASSERT_EQ(ignoring.found(), expected) << "round " << round << " phrase " << phrase.constData();
        ASSERT_EQ(keeping.found(), bytes.contains(phrase)) << "round " << round << " phrase " << phrase.constData();
    }
}

TEST(ContentScan, UpperCasesAsciiLettersOnlyUnderUtf8)
{
    EXPECT_EQ(members::contentscan::upperCased("Hello, World! 123 z{"), QByteArray("HELLO, WORLD! 123 Z{"));
    // Under UTF-8 no single byte beyond ASCII is a letter.
    EXPECT_EQ(members::contentscan::upperCased("\xc3\xa9"), QByteArray("\xc3\xa9"));
}

} // namespace
