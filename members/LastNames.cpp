#include "members/LastNames.h"

#include "core/CLsDataBaseConnection.h"

namespace members {

namespace {

// Letters without their accents, in one case: "Émile" and "emile" compare equal.
QString folded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) plain.append(c);
    return plain.toCaseFolded();
}

} // namespace

QString lastNameAsStored(const QString& typed)
{
    qsizetype start = 0;
    while (start < typed.size() && typed.at(start).isSpace()) ++start;
    return typed.mid(start);
}

bool fallsUnderActivePrefix(const QString& lastName)
{
    const QString name = folded(lastName);
    CLsDataBaseConnection letters;
    db::Recordset rs = letters.CreateRecordset(QStringLiteral("select * from NodeInformation Where NodeActive = 1"));
    bool found = false;
    for (; !found && !rs.eof(); rs.moveNext()) {
        const QString prefix = rs.text(QStringLiteral("NodeName"));
        // An empty prefix stands for no letter: the explorer lists nobody under it.
        found = !prefix.isEmpty() && name.startsWith(folded(prefix));
    }
    rs.close();
    letters.DbClose();
    return found;
}

QString lastNameRefusal(const QString& lastName)
{
    return QStringLiteral("The last name \"%1\" does not begin with any of the member explorer's letters, so the "
                          "member could never be found there.\r\nPlease check the last name.")
        .arg(lastName);
}

} // namespace members
