#pragma once

#include "platform/db/connection.h"
#include "platform/error.h"

#include "common/message_form.h"

// Runs a walk over the catalogue as one transaction, only for speed: a failed walk keeps what it wrote,
// as the row-by-row original did, so the partial work is committed rather than rolled back.
class CatalogueBatch {
public:
    explicit CatalogueBatch(platform::db::Connection& connection) : connection_(connection) {
        if (!connection_.inTransaction()) {
            connection_.beginTransaction();
            owner_ = true;
        }
    }
    ~CatalogueBatch() {
        if (owner_ && connection_.inTransaction())
            connection_.rollback();
    }
    CatalogueBatch(const CatalogueBatch&) = delete;
    CatalogueBatch& operator=(const CatalogueBatch&) = delete;

    void commit() {
        if (owner_ && connection_.inTransaction())
            connection_.commit();
    }
    // After a failure: keeps the rows written so far; a failing commit is reported as the failure was.
    void keepPartial() {
        try {
            commit();
        } catch (const platform::RuntimeError& error) {
            ShowMessage(QStringLiteral("\r\n") + error.description());
        }
    }

private:
    platform::db::Connection& connection_;
    bool owner_ = false;
};
