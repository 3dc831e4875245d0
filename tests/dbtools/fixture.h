#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

// Runs statements on a file through SQLite itself, so fixtures and results bypass the code under test.
// Returns the rows of the last statement, each as its values joined by "|".
inline QStringList sqlite(const QString& path, const QStringList& statements) {
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("fixture: %s", qPrintable(db.lastError().text()));
        for (const QString& sql : statements) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            rows.clear();
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values.append(q.value(i).toString());
                rows.append(values.join(u'|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return rows;
}

// 구분|테이블명|필드명|타입|길이|널허용|테이블여부 of every catalogue row, in file order.
inline QStringList catalogueInFile(const QString& path) {
    return sqlite(path, {QStringLiteral("SELECT 구분, 테이블명, 필드명, 타입, 길이, 널허용, 테이블여부 "
                                        "FROM 테이블내역 ORDER BY rowid")});
}
