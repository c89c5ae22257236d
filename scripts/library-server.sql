-- The shared book library server: the database FREEBKS on a PostgreSQL that
-- every shop's stations reach at the maker's host. Run once, as the
-- database's owner, in the library database:
--     createdb -E UTF8 -T template0 FREEBKS
--     psql -d FREEBKS -f library-server.sql
-- Each shop then gets a login of its own (see the README): it may read the
-- library and add records, never change or delete one, and the records it
-- adds carry its shop name in BKCREATE, filled here from the login.

CREATE ROLE library_shops NOLOGIN;

CREATE TABLE STOREBKS (
    CRDATE date,
    INTERBKBAR varchar(20),
    CLASSES varchar(40),
    ARKS varchar(20),
    STOREBKBAR varchar(20),
    SHANGCODE varchar(20),
    BKNAME varchar(200),
    ASERIES varchar(100),
    PENSTER varchar(100),
    BKCONCERN varchar(100),
    PORGY numeric(10, 2),
    MARKSPRICE numeric(10, 2),
    REPERTORY integer,
    BKCREATE varchar(60)
);
CREATE INDEX ix_storebks_interbkbar ON STOREBKS (INTERBKBAR);
CREATE INDEX ix_storebks_crdate ON STOREBKS (CRDATE);

-- Which shop each login belongs to; only the keeper reads or writes it.
CREATE TABLE LIBRARYSHOPS (
    LOGIN name PRIMARY KEY,
    SHOPNAME varchar(60) NOT NULL
);
REVOKE ALL ON LIBRARYSHOPS FROM PUBLIC;

-- The shop of the login that adds a record (the login itself when unlisted).
CREATE FUNCTION LIBRARYSHOP() RETURNS varchar LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public
AS $$ SELECT COALESCE((SELECT SHOPNAME FROM LIBRARYSHOPS WHERE LOGIN = session_user), CAST(session_user AS varchar)) $$;
REVOKE ALL ON FUNCTION LIBRARYSHOP() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION LIBRARYSHOP() TO library_shops;
ALTER TABLE STOREBKS ALTER COLUMN BKCREATE SET DEFAULT LIBRARYSHOP();

-- Read everything, add records, never name the sharing shop or change a record.
GRANT SELECT ON STOREBKS TO library_shops;
GRANT INSERT (CRDATE, INTERBKBAR, CLASSES, ARKS, STOREBKBAR, SHANGCODE, BKNAME, ASERIES, PENSTER, BKCONCERN,
              PORGY, MARKSPRICE, REPERTORY) ON STOREBKS TO library_shops;
