-- Catalogue of the schema utility (DB객체.MDB): one row per column of the reference database,
-- struck out as the store database turns out to have it. Declared types are Jet type words.
--
-- The lookup index is a unique index named PK rather than a PRIMARY KEY: SQLite gives a primary
-- key's index a generated name, and a rowid table keeps "Select * From 테이블내역" in the order the
-- scan added the rows (table by table, columns in reference order), which the apply step relies on.

BEGIN;

CREATE TABLE 테이블내역 (
    구분 TEXT(10),
    테이블명 TEXT(64) NOT NULL,
    필드명 TEXT(64) NOT NULL,
    타입 TEXT(20),
    길이 LONG,
    널허용 BIT,
    테이블여부 TEXT(10)
);

CREATE UNIQUE INDEX PK ON 테이블내역 (테이블명, 필드명);

COMMIT;
