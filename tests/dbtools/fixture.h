#pragma once

#include "support/sqlite_fixture.h"

#include <QStringList>
#include <QtTest>

// Runs statements on a file through SQLite itself; the rows of the last statement, each as its values
// joined by "|".
inline QStringList sqlite(const QString& path, const QStringList& statements) {
    QStringList rows;
    for (const QVariantList& row : RunSqlite(path, statements)) {
        QStringList values;
        for (const QVariant& value : row)
            values.append(value.toString());
        rows.append(values.join(u'|'));
    }
    return rows;
}

// 구분|테이블명|필드명|타입|길이|널허용|테이블여부 of every catalogue row, in file order.
inline QStringList catalogueInFile(const QString& path) {
    return sqlite(path, {QStringLiteral("SELECT 구분, 테이블명, 필드명, 타입, 길이, 널허용, 테이블여부 "
                                        "FROM 테이블내역 ORDER BY rowid")});
}
