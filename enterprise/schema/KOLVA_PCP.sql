-- Schema KOLVA_PCP: production planning (languages of documents).

CREATE TABLE KOLVA_PCP.IDIOMA (
  ID_IDIOMA                    NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(60)
);
