-- Schema KOLVA_FIN: currencies and indexes with their quotations, clients.

-- Indexes (currencies among them).
CREATE TABLE KOLVA_FIN.INDICE (
  CODIGO_INDICE                NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO_MOEDA              VARCHAR2(60),
  CIFRA                        VARCHAR2(10)
);

-- Quotation of an index on a date; the latest date on or before a day gives
-- the rate of that day.
CREATE TABLE KOLVA_FIN.COTACAO_INDICE (
  CODIGO_INDICE                NUMBER(10) NOT NULL,
  DATA_COTACAO                 DATE NOT NULL,
  VALOR                        NUMBER(18,8) NOT NULL,
  PRIMARY KEY (CODIGO_INDICE, DATA_COTACAO)
);

CREATE TABLE KOLVA_FIN.CLIENTE (
  CODIGO_CLIENTE               NUMBER(10) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL                 VARCHAR2(100) NOT NULL,
  ENDERECO                     VARCHAR2(200)
);

CREATE TABLE KOLVA_FIN.REPRESENTANTE (
  CODIGO_REPRESENTANTE         NUMBER(10) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL                 VARCHAR2(100) NOT NULL
);

CREATE TABLE KOLVA_FIN.BANCO (
  CODIGO_BANCO                 NUMBER(10) NOT NULL PRIMARY KEY,
  NOME                         VARCHAR2(100)
);
