// Real Jet files through libmdb: the library finds the tables, columns, indexes and rows; the values
// are taken from the row bytes it cracks, so that numbers, dates and money keep every digit.

#include "platform/db/mdb_file.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <vector>

#include <mdbtools.h>

namespace platform::db {

namespace {

constexpr int kVersionOffset = 0x14;
// These are flag bits in the first 32-bit word of a memo or OLE field. longValue tests them and
// takes the length from the low 30 bits through the mask.
constexpr quint32 kLongValueInline = 0x80000000u;
constexpr quint32 kLongValueOnePage = 0x40000000u;
constexpr quint32 kLongValueLengthMask = 0x3fffffffu;

RuntimeError fileError(const QString& path, const QString& what) {
    return RuntimeError(QStringLiteral("'%1' 파일을 읽을 수 없습니다: %2").arg(path, what), 3343);
}

// Assembles the bytes little-endian whatever the host's byte order, so row bytes read the same on
// any machine.
quint32 le32(const unsigned char* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Joins two little-endian words, low word first, and reinterprets the result as signed, so a
// negative money value stays negative.
qint64 le64(const unsigned char* p) {
    return qint64(quint64(le32(p)) | quint64(le32(p + 4)) << 32);
}

// Copies the bit pattern into a double instead of casting the pointer, so row bytes can be read at
// any offset.
double leDouble(const unsigned char* p) {
    const quint64 bits = quint64(le64(p));
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float leFloat(const unsigned char* p) {
    const quint32 bits = le32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Jet 4 keeps text as UTF-16LE, or "compressed" behind FF FE: one byte a character, a 00 byte switching
// between one and two bytes a character.
QString jet4Text(const unsigned char* p, qsizetype n) {
    QString text;
    // Compressed example: FF FE 41 42 00 41 00 gives "AB" one byte per character. The 00 then
    // switches to two bytes per character, and 41 00 gives "A".
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        text.reserve(n);
        bool compressed = true;
        qsizetype i = 2;
        while (i < n) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                text.append(QChar(p[i++]));
            } else if (i + 1 < n) {
                text.append(QChar(char16_t(p[i] | p[i + 1] << 8)));
                i += 2;
            } else {
                // A lone last byte while two bytes per character are expected is dropped rather
                // than read past the end.
                break;
            }
        }
        return text;
    }
    // Plain UTF-16LE. With an odd n the loop stops at i + 1 < n, so the last byte is dropped and
    // the string holds n / 2 characters.
    text.resize(n / 2);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i + 1 < n; i += 2)
        out[i / 2] = char16_t(p[i] | p[i + 1] << 8);
    return text;
}

// A money value is a 64-bit count of ten-thousandths; written out exactly, without trailing zeros.
QString moneyText(qint64 units) {
    const bool negative = units < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative 64-bit count does not
    // overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    QString text = QString::number(magnitude / 10000);
    // Example: units -12345 gives whole part 1 and fraction "2345", so the result is "-1.2345".
    // For 15000 the fraction "5000" is trimmed to "5", giving "1.5". For 20000 the fraction trims
    // to nothing, giving "2".
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative ? u'-' + text : text;
}

// A Jet date: days since 30 December 1899, the time of day as the fraction, which stays positive
// before that day (-1.25 is 29 December 1899, 06:00). Written as ISO text, without a time zone.
QVariant dateText(double days) {
    // NaN, infinity and values more than three million days from the epoch give an invalid
    // QVariant, which is a null value, not text.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    const double whole = std::trunc(days);
    // The time comes from the absolute fraction, so a negative day count still keeps its time of
    // day counting forward from midnight.
    qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    qint64 day = qint64(whole);
    // Rounding can reach a full day. For example, 0.999999999 rounds to 86400000 ms, which becomes
    // day 1 at 00:00:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        day += whole < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    const QTime time = QTime(0, 0).addMSecs(int(ms));
    // Milliseconds are written only when they are not zero, so a whole-second time reads HH:mm:ss.
    QString text = date.toString(QStringLiteral("yyyy-MM-dd")) + u'T' +
                   time.toString(ms % 1000 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    return text;
}

QString fromLibrary(char* text) {
    // Takes ownership of a library string, frees it with g_free, and turns null into an empty
    // string.
    const QString result = QString::fromUtf8(text ? text : "");
    g_free(text);
    return result;
}

// DefaultValue as Access keeps it, an expression: a number, a quoted text or Yes/No become the column's
// default; anything computed (Now(), Date()) has no equal here and is left out.
QVariant defaultOf(const char* property, int daoType) {
    if (!property)
        return {};
    QString text = QString::fromUtf8(property).trimmed();
    // An expression may start with "=", which is dropped before the value is recognised.
    if (text.startsWith(u'='))
        text = text.mid(1).trimmed();
    // The text is quoted with matching quotes, and doubled quotes inside are undoubled. For
    // example, "a""b" becomes a"b.
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        return text.mid(1, text.size() - 2).replace(QString(2, text.front()), QString(text.front()));
    const QString word = text.toLower();
    // A yes/no field gets 1 and any other field gets -1 for these words.
    if (word == QLatin1String("yes") || word == QLatin1String("true") || word == QLatin1String("on"))
        return daoType == dao::dbBoolean ? QVariant(1) : QVariant(-1);
    if (word == QLatin1String("no") || word == QLatin1String("false") || word == QLatin1String("off"))
        return 0;
    bool ok = false;
    // Integers are tried before doubles, so "0" stays an integer and "1.5" becomes a double.
    // Anything else, such as Now(), gives no default.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    if (ok)
        return real;
    return {};
}

bool propertyIsYes(const char* value) {
    // Only the word "yes", in any letter case, counts. A null or any other value is false.
    return value && QByteArray(value).compare("yes", Qt::CaseInsensitive) == 0;
}

}  // namespace

JetFileFormat RealJetFormatOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return JetFileFormat::NotJet;
    // Reads one byte past the version offset: the first four bytes must be 00 01 00 00, then comes
    // a 16-byte signature, and the version byte follows.
    const QByteArray head = file.read(kVersionOffset + 1);
    if (head.size() <= kVersionOffset || !head.startsWith(QByteArray("\x00\x01\x00\x00", 4)))
        return JetFileFormat::NotJet;
    // An ACE signature means ACE whatever its version byte; a Jet signature leaves the choice to
    // the version byte below.
    const QByteArray signature = head.mid(4, 16);
    if (signature == QByteArray("Standard ACE DB\0", 16))
        return JetFileFormat::Ace;
    if (signature != QByteArray("Standard Jet DB\0", 16))
        return JetFileFormat::NotJet;
    // For a Jet signature, 0 is Jet 3 and 1 is Jet 4. Any other value is treated as ACE, so an
    // unknown later version still counts as a Jet file.
    switch (quint8(head[kVersionOffset])) {
    case 0: return JetFileFormat::Jet3;
    case 1: return JetFileFormat::Jet4;
    default: return JetFileFormat::Ace;
    }
}

QString JetFormatName(JetFileFormat format) {
    switch (format) {
    case JetFileFormat::Jet3: return QStringLiteral("Access 97 (Jet 3)");
    case JetFileFormat::Jet4: return QStringLiteral("Access 2000-2003 (Jet 4)");
    case JetFileFormat::Ace: return QStringLiteral("Access 2007 이상 (ACE)");
    case JetFileFormat::NotJet: break;
    }
    return QStringLiteral("Jet 형식 아님");
}

RuntimeError realJetFileError(const QString& path) {
    return RuntimeError(QStringLiteral("'%1' 파일은 %2 형식의 Access 데이터베이스입니다. 이 프로그램의 "
                                       "형식으로 변환해야 쓸 수 있습니다 (breludpos-jet-convert).")
                            .arg(path, JetFormatName(RealJetFormatOf(path))),
                        kRealJetFileError);
}

JetTable RealJetTable::structure() const {
    // The JetTable is the columns' fields in column order, with the indexes as indexesOf ordered
    // them.
    JetTable table{name, {}, indexes};
    for (const RealJetColumn& c : columns)
        table.fields.append(c.field);
    return table;
}

struct RealJetFile::State {
    MdbHandle* mdb = nullptr;
    QList<MdbTableDef*> definitions;  // beside tables_, in the same order

    // Every table definition is freed before the handle that read them is closed.
    ~State() {
        for (MdbTableDef* t : definitions)
            mdb_free_tabledef(t);
        if (mdb)
            mdb_close(mdb);
    }
};

namespace {

int daoTypeOf(const MdbColumn* column) {
    switch (column->col_type) {
    case MDB_BOOL: return dao::dbBoolean;
    case MDB_BYTE: return dao::dbByte;
    case MDB_INT: return dao::dbInteger;
    case MDB_LONGINT: return dao::dbLong;
    case MDB_MONEY: return dao::dbCurrency;
    case MDB_FLOAT: return dao::dbSingle;
    case MDB_DOUBLE: return dao::dbDouble;
    case MDB_DATETIME: return dao::dbDate;
    case MDB_BINARY: return dao::dbBinary;
    case MDB_TEXT: return dao::dbText;
    case MDB_OLE: return dao::dbLongBinary;
    case MDB_MEMO: return dao::dbMemo;
    case MDB_REPID: return dao::dbGUID;
    case MDB_NUMERIC: return dao::dbDecimal;
    // Type 0 leaves the field's size at 0 in columnOf. It also makes RowReader::value throw for
    // such a column.
    default: return 0;  // ACE's attachments and multi-valued fields: no type of ours
    }
}

RealJetColumn columnOf(const MdbColumn* column, bool jet3) {
    RealJetColumn c;
    const int type = daoTypeOf(column);
    c.field.name = QString::fromUtf8(column->name);
    c.field.type = type;
    // A missing Required property counts as not required.
    c.required = propertyIsYes(mdb_col_get_prop(column, "Required"));
    c.autoNumber = column->is_long_auto != 0;
    // libmdb keeps a decimal's precision in col_scale and its scale in col_prec.
    c.precision = column->col_scale;
    c.scale = column->col_prec;
    // Jet 3 gives text size in characters. For Jet 4, col_size 100 means 50 characters.
    if (type == dao::dbText)
        c.field.size = jet3 ? column->col_size : column->col_size / 2;  // Jet 4 counts bytes of UTF-16
    else if (type == dao::dbBinary)
        c.field.size = column->col_size;
    else if (type != 0)
        c.field.size = DaoSizeOf(JetTypeWord(type, 0));
    // Only non-required text and memo fields allow zero length; every other type stays false.
    c.field.allowZeroLength = !c.required && (type == dao::dbText || type == dao::dbMemo);
    c.field.defaultValue = defaultOf(mdb_col_get_prop(column, "DefaultValue"), type);
    return c;
}

QList<JetIndex> indexesOf(MdbTableDef* table, const QList<RealJetColumn>& columns) {
    QList<JetIndex> result;
    for (unsigned i = 0; i < table->num_idxs; ++i) {
        const MdbIndex* index = static_cast<MdbIndex*>(g_ptr_array_index(table->indices, i));
        // These entries are skipped, and so is any index whose key columns all fall outside the
        // column list.
        if (index->index_type == 2 || index->num_keys == 0)  // a relationship's reference, no index
            continue;
        QStringList keys;
        for (unsigned k = 0; k < index->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
            // Key column numbers count from 1. An out-of-range number drops only that key.
            const int column = index->key_col_num[k] - 1;
            if (column < 0 || column >= columns.size())
                continue;
            // Keys follow DAO's form. For example, ascending a and descending b give "+a;-b".
            keys.append((index->key_col_order[k] == MDB_DESC ? u'-' : u'+') + columns[column].field.name);
        }
        if (keys.isEmpty())
            continue;
        const bool primary = index->index_type == 1;
        JetIndex jet{QString::fromUtf8(index->name), keys.join(u';'), primary,
                     primary || (index->flags & MDB_IDX_UNIQUE) != 0};
        // The primary index is put first, whatever its place in the file. A primary index always
        // counts as unique.
        if (primary)
            result.prepend(jet);
        else
            result.append(jet);
    }
    return result;
}

// Jet 3 files name no character set of their own but the code page of the Windows that wrote them
// (949 on Korean Windows); libmdb would read every one as 1252.
void useCodePage(MdbHandle* mdb) {
    // Only Jet 3 files that name a code page are changed. For 949 the name "CP949" is used in both
    // directions.
    if (mdb->f->jet_version != MDB_VER_JET3 || mdb->f->code_page == 0)
        return;
    const QByteArray codePage = "CP" + QByteArray::number(mdb->f->code_page);
    const iconv_t in = iconv_open("UTF-8", codePage.constData());
    const iconv_t out = iconv_open(codePage.constData(), "UTF-8");
    // If either converter cannot be opened, the one that did open is closed and the library's own
    // converters stay.
    if (in == iconv_t(-1) || out == iconv_t(-1)) {
        if (in != iconv_t(-1))
            iconv_close(in);
        if (out != iconv_t(-1))
            iconv_close(out);
        return;
    }
    // The library's converters are closed before the new pair is installed, so the handle holds
    // exactly one pair.
    mdb_iconv_close(mdb);
    mdb->iconv_in = in;
    mdb->iconv_out = out;
}

}  // namespace

RealJetFile::RealJetFile(const QString& path) : path_(path), state_(std::make_unique<State>()) {
    const QFileInfo info(path);
    // A missing path or a directory fails with 3024 before any bytes are read.
    if (!info.isFile())
        throw RuntimeError(QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path), 3024);
    format_ = RealJetFormatOf(path);
    if (format_ == JetFileFormat::NotJet)
        throw fileError(path, QStringLiteral("Access(Jet) 데이터베이스가 아닙니다."));
    // libmdb reads what is missing from a cut file as empty pages; a whole file is whole pages.
    const qint64 page = format_ == JetFileFormat::Jet3 ? 2048 : 4096;
    // A cut file is rejected. For example, a 10000-byte Jet 4 file fails because 10000 is not a
    // whole number of 4096-byte pages, and one page alone is also too short.
    if (info.size() < 2 * page || info.size() % page != 0)
        throw fileError(path, QStringLiteral("파일이 잘려 있습니다 (%1바이트).").arg(info.size()));

    state_->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!state_->mdb)
        throw fileError(path, QStringLiteral("mdbtools가 열 수 없는 파일입니다."));
    MdbHandle* mdb = state_->mdb;
    // The code page is installed right after opening, before the catalogue or any table is read.
    useCodePage(mdb);
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        throw fileError(path, QStringLiteral("테이블 목록을 읽을 수 없습니다."));
    const bool jet3 = format_ == JetFileFormat::Jet3;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        MdbTableDef* definition = mdb_read_table(entry);
        if (!definition)
            throw fileError(path, QStringLiteral("'%1' 테이블의 정의를 읽을 수 없습니다.")
                                      .arg(QString::fromUtf8(entry->object_name)));
        // The definition goes into the State at once, so a later throw in this constructor still
        // frees it. It is also kept at the same index as tables_, which readRows relies on.
        state_->definitions.append(definition);
        // Their return values say nothing for a table without indexes; the arrays they fill do.
        mdb_read_columns(definition);
        // The checks below compare the filled arrays with the counts in the definition, since the
        // return values of these two reads are not used.
        mdb_read_indices(definition);
        if (!definition->columns || definition->columns->len != definition->num_cols ||
            (definition->num_idxs > 0 &&
             (!definition->indices || definition->indices->len < definition->num_idxs)))
            throw fileError(path, QStringLiteral("'%1' 테이블의 필드를 읽을 수 없습니다.")
                                      .arg(QString::fromUtf8(entry->object_name)));
        RealJetTable table;
        table.name = QString::fromUtf8(entry->object_name);
        table.rowCount = definition->num_rows;
        // Columns are kept in the library's order, which indexesOf's 1-based key numbers and
        // readRows rely on.
        for (unsigned c = 0; c < definition->num_cols; ++c)
            table.columns.append(
                columnOf(static_cast<MdbColumn*>(g_ptr_array_index(definition->columns, c)), jet3));
        table.indexes = indexesOf(definition, table.columns);
        tables_.append(table);
    }
}

RealJetFile::~RealJetFile() = default;

namespace {

// The bytes of a memo or OLE value: inline in the row, or in one or a chain of long-value rows.
// No value is longer than the file that holds it, nor chained over more rows than the file has pages: a
// damaged length or a chain that loops ends in an error, not in gigabytes or a loop without end.
QByteArray longValue(MdbHandle* mdb, const unsigned char* field, int size, const QString& where,
                     qint64 fileSize) {
    // A field shorter than the memo header yields an empty value.
    if (size < MDB_MEMO_OVERHEAD)
        return {};
    const quint32 head = le32(field);
    const qint64 length = head & kLongValueLengthMask;
    // An inline value is the rest of the field after the header, and the length bits are not
    // consulted.
    if (head & kLongValueInline)
        return QByteArray(reinterpret_cast<const char*>(field + MDB_MEMO_OVERHEAD), size - MDB_MEMO_OVERHEAD);
    const auto broken = [&] {
        return RuntimeError(QStringLiteral("%1의 긴 값(메모/OLE)을 읽을 수 없습니다. 파일이 손상되었을 수 "
                                           "있습니다.")
                                .arg(where),
                            3343);
    };
    // A length beyond the file's size is treated as damage before any memory is reserved.
    if (length > fileSize)
        throw broken();
    // The word after the header locates the long value's first row by page and row.
    int pageRow = int(le32(field + 4));
    QByteArray bytes;
    bytes.reserve(length);
    if (head & kLongValueOnePage) {
        void* buffer = nullptr;
        int start = 0;
        size_t rowLength = 0;
        if (mdb_find_pg_row(mdb, pageRow, &buffer, &start, &rowLength) != 0)
            throw broken();
        // For a single row, at most length bytes are copied. A shorter row leaves the size check
        // below to throw.
        bytes.append(static_cast<const char*>(buffer) + start, qsizetype(qMin<qint64>(length, rowLength)));
    } else {
        // A chain: each row starts with the page and row of the next.
        for (int links = 0; pageRow != 0 && bytes.size() < length; ++links) {
            // Each link reads one row, skips its first four bytes (the next row's page and row),
            // and stops when that pointer is 0 or enough bytes have arrived.
            void* buffer = nullptr;
            int start = 0;
            size_t rowLength = 0;
            // Bounds the number of links by the page count. For example, a 409600-byte file with
            // 4096-byte pages throws on the 101st link.
            if (links > fileSize / mdb->fmt->pg_size ||
                mdb_find_pg_row(mdb, pageRow, &buffer, &start, &rowLength) != 0 || rowLength < 4)
                throw broken();
            const auto* row = static_cast<const unsigned char*>(buffer) + start;
            bytes.append(reinterpret_cast<const char*>(row + 4), qsizetype(rowLength - 4));
            pageRow = int(le32(row));
        }
        // The last row may carry more than needed, so the value is cut to the declared length.
        bytes.truncate(length);
    }
    // A value that comes out short, from a chain ended early or a short single row, is an error.
    if (bytes.size() != length)
        throw broken();
    return bytes;
}

class RowReader {
public:
    // Holds only references and the file size. The values it reads come from mdb->pg_buf, so it
    // must be used while readRows has the matching data page loaded.
    RowReader(MdbHandle* mdb, const RealJetTable& shape, bool jet3, qint64 fileSize)
        : mdb_(mdb), shape_(shape), jet3_(jet3), fileSize_(fileSize) {}

    QVariant value(const MdbColumn* column, const MdbField& field) const {
        // A yes/no value is never null: is_null 0 is true and 1 is false.
        if (column->col_type == MDB_BOOL)
            return field.is_null == 0;  // a yes/no keeps its value in the row's null mask
        if (field.is_null)
            return {};
        // A damaged row can point past its page. The library reads a decimal's 17 bytes and a
        // replication ID's 16 whatever the row says.
        const int needed = column->col_type == MDB_NUMERIC ? 17 : column->col_type == MDB_REPID ? 16 : 0;
        // Example: with 4096-byte pages, a decimal starting at 4090 needs 17 bytes and reaches
        // 4107, so it throws even if its stated size is smaller.
        if (field.start < 0 || field.siz < 0 || field.start + qMax(field.siz, needed) > mdb_->fmt->pg_size)
            throw RuntimeError(
                QStringLiteral("%1의 값이 페이지 밖을 가리킵니다. 파일이 손상되었을 수 있습니다.")
                    .arg(where(column)),
                3343);
        const unsigned char* p = mdb_->pg_buf + field.start;
        const int n = field.siz;
        switch (column->col_type) {
        // Each fixed-size type checks that the row gave enough bytes. A short value reads as null
        // instead of past the field.
        case MDB_BYTE: return n >= 1 ? QVariant(int(p[0])) : QVariant();
        // The 16-bit value is sign-extended, so FF FF reads as -1.
        case MDB_INT: return n >= 2 ? QVariant(int(qint16(p[0] | p[1] << 8))) : QVariant();
        case MDB_LONGINT: return n >= 4 ? QVariant(int(qint32(le32(p)))) : QVariant();
        // Money and dates come back as text, from moneyText and dateText, so no digit is lost to
        // floating point.
        case MDB_MONEY: return n >= 8 ? QVariant(moneyText(le64(p))) : QVariant();
        case MDB_FLOAT: return n >= 4 ? QVariant(double(leFloat(p))) : QVariant();
        case MDB_DOUBLE: return n >= 8 ? QVariant(leDouble(p)) : QVariant();
        case MDB_DATETIME: return n >= 8 ? dateText(leDouble(p)) : QVariant();
        case MDB_TEXT: return text(p, n);
        case MDB_MEMO: {
            const QByteArray bytes = longValue(mdb_, p, n, where(column), fileSize_);
            return text(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        }
        case MDB_OLE: return longValue(mdb_, p, n, where(column), fileSize_);
        case MDB_BINARY: return QByteArray(reinterpret_cast<const char*>(p), n);
        case MDB_REPID:
            // The GUID text is built by the library from the page buffer and the field's offset,
            // then freed by fromLibrary.
            return n >= 16 ? QVariant(fromLibrary(mdb_uuid_to_string(mdb_->pg_buf, field.start)))
                           : QVariant();
        case MDB_NUMERIC:
            // The library's own call, with its own order of the two numbers.
            return fromLibrary(mdb_numeric_to_string(mdb_, field.start, column->col_scale, column->col_prec));
        default:
            // Any other column type, including ACE's attachment and multi-valued types, stops the
            // read with 3259.
            throw RuntimeError(QStringLiteral("%1은(는) 읽을 수 없는 형식(%2)입니다.")
                                   .arg(where(column))
                                   .arg(column->col_type),
                               3259);
        }
    }

private:
    QString where(const MdbColumn* column) const {
        return QStringLiteral("'%1' 테이블의 '%2' 필드").arg(shape_.name, QString::fromUtf8(column->name));
    }

    QString text(const unsigned char* p, qsizetype n) const {
        // A zero-length value yields an empty string, not an invalid QVariant.
        if (n <= 0)
            return QString(QLatin1String(""));
        // Jet 4 text is decoded here. Only Jet 3 text goes through the library's converter.
        if (!jet3_)
            return jet4Text(p, n);
        // Jet 3 text is in the file's code page, which the library's converter was set to.
        QByteArray utf8(n * 4 + 1, Qt::Uninitialized);
        // Four output bytes per input byte leave room for any UTF-8 result. A negative count from
        // the converter yields empty text.
        const int written = mdb_unicode2ascii(mdb_, reinterpret_cast<const char*>(p), size_t(n), utf8.data(),
                                              size_t(utf8.size()));
        return QString::fromUtf8(utf8.constData(), qMax(0, written));
    }

    MdbHandle* mdb_;
    const RealJetTable& shape_;
    bool jet3_;
    qint64 fileSize_;
};

}  // namespace

qint64 RealJetFile::readRows(const RealJetTable& table,
                             const std::function<void(const QVariantList&)>& onRow) {
    qsizetype place = 0;
    // The table is matched by exact name, and its index also picks its definition from state_.
    while (place < tables_.size() && tables_.at(place).name != table.name)
        ++place;
    if (place == tables_.size())
        throw itemNotFound(table.name);
    MdbHandle* mdb = state_->mdb;
    MdbTableDef* definition = state_->definitions.at(place);
    const RowReader reader(mdb, tables_.at(place), format_ == JetFileFormat::Jet3, QFileInfo(path_).size());
    // At least one slot is allocated, so data() points at storage even for a table without
    // columns.
    std::vector<MdbField> fields(qMax(1u, definition->num_cols));
    // The same list is refilled and passed to onRow for every row.
    QVariantList values(definition->num_cols);
    qint64 count = 0;
    // Rewinding starts every read at the table's first data page. Each mdb_read_next_dpg loads a
    // page into mdb->pg_buf, which the reader's offsets point into.
    mdb_rewind_table(definition);
    while (mdb_read_next_dpg(definition)) {
        // The row count is read from the current data page's header.
        const int rows = mdb_get_int16(mdb->pg_buf, mdb->fmt->row_count_offset);
        for (int r = 0; r < rows; ++r) {
            int start = 0;
            size_t length = 0;
            // Rows the library cannot locate, and empty rows, are skipped. They still count
            // against the check at the end.
            if (mdb_find_row(mdb, r, &start, &length) != 0 || length == 0)
                continue;
            if (start & 0x4000)  // deleted
                continue;
            // The flag bits are cleared, leaving the row's offset within the page for
            // mdb_crack_row.
            start &= 0x1fff;
            const int cracked = mdb_crack_row(definition, start, length, fields.data());
            // A row that cracks into fewer fields than the table has columns is skipped.
            if (cracked < 0 || unsigned(cracked) < definition->num_cols)
                continue;
            for (unsigned f = 0; f < definition->num_cols; ++f) {
                const MdbField& field = fields[f];
                const auto* column =
                    static_cast<const MdbColumn*>(g_ptr_array_index(definition->columns, field.colnum));
                // Values are stored by each field's column number, so the list stays in column
                // order whatever order the fields come in.
                values[field.colnum] = reader.value(column, field);
            }
            onRow(values);
            ++count;
        }
    }
    // Any skipped row shows up here. For example, a table whose definition says 500 rows and
    // yields 498 throws after onRow has seen all 498.
    if (count != definition->num_rows)
        throw RuntimeError(QStringLiteral("'%1' 파일의 '%2' 테이블에서 %3행 중 %4행만 읽었습니다. 파일이 "
                                          "손상되었을 수 있습니다.")
                               .arg(path_, table.name)
                               .arg(definition->num_rows)
                               .arg(count),
                           3343);
    return count;
}

}  // namespace platform::db
