#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

// Runs statements on a file through SQLite itself, as the tools that ship the databases do, so the code
// under test neither builds nor checks its own fixtures. Returns every row of the last statement; any
// failure ends the test program.
inline QList<QVariantList> RunSqlite(const QString& path, const QStringList& statements) {
    QList<QVariantList> rows;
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
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row.append(q.value(i));
                rows.append(row);
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return rows;
}
