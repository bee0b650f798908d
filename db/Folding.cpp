#include "db/Folding.h"

#include "db/Error.h"
#include "db/Internal.h"

#include <QByteArray>

namespace db {

QString folded(const QString& text) { return text.toCaseFolded(); }

namespace detail {

namespace {

void foldedFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // Names are mostly plain ASCII: those fold by lowering A to Z, without a
    // round trip through UTF-16.
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i) ascii = uchar(text[i]) < 0x80;
    QByteArray out;
    if (ascii) {
        out = QByteArray(text, size);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    } else {
        out = folded(detail::utf8Text(text, size)).toUtf8();
    }
    sqlite3_result_text64(context, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

void addFoldingFunction(sqlite3* db)
{
    const int rc = sqlite3_create_function_v2(db, kFoldedFunction, 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              foldedFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw Error(QStringLiteral("The database's folding function could not be set up: %1.")
                                         .arg(detail::utf8Text(sqlite3_errstr(rc))), rc);
}

} // namespace detail

} // namespace db
