-- Schema KOLVA_FIS: companies, branches, countries and accounting checks.

CREATE TABLE KOLVA_FIS.EMPRESA (
  CODIGO_EMPRESA               NUMBER(10) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL                 VARCHAR2(100) NOT NULL,
  NOME_FANTASIA                VARCHAR2(60),
  CNPJ                         VARCHAR2(18),
  UF                           VARCHAR2(2),
  DESCRICAO_CIDADE             VARCHAR2(60),
  SIF                          VARCHAR2(10),
  LOGOTIPO                     BLOB,
  -- Print switches of the guides: the certificate data block instead of the
  -- guide's own (1 and 0).
  IMPRIME_DADOS_CERTIFICADO    NUMBER(1) DEFAULT 0,
  SOMA_FRETE_NOTA              NUMBER(1) DEFAULT 0,
  ENDERECO                     VARCHAR2(200),
  NUMERO                       VARCHAR2(20),
  ESTABELECIMENTO_ORIGEM       VARCHAR2(100),
  -- The company's default currency (KOLVA_FIN.INDICE).
  CODIGO_INDICE                NUMBER(10) DEFAULT 1,
  CEP                          VARCHAR2(10),
  FONE                         VARCHAR2(20),
  FAX                          VARCHAR2(20),
  INSCRICAO_ESTADUAL           VARCHAR2(20)
);

-- A branch (CODIGO_EMPRESA_FILIAL) of a head company (CODIGO_EMPRESA).
CREATE TABLE KOLVA_FIS.FILIAL (
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  CODIGO_EMPRESA_FILIAL        NUMBER(10) NOT NULL,
  PRIMARY KEY (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL)
);
CREATE INDEX KOLVA_FIS.IX_FILIAL_FILIAL ON FILIAL (CODIGO_EMPRESA_FILIAL);

CREATE TABLE KOLVA_FIS.PAIS (
  ID_PAIS                      NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_PAIS                  NUMBER(10),
  DESCRICAO                    VARCHAR2(60)
);

-- Inconsistencies recorded by a failed online accounting check; private to
-- the session that ran the check.
CREATE GLOBAL TEMPORARY TABLE KOLVA_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA               NUMBER(10),
  DATA                         DATE,
  CHAVE                        VARCHAR2(100),
  ESPECIE                      VARCHAR2(60),
  DOCUMENTO                    VARCHAR2(60),
  DESCRICAO_ERRO               VARCHAR2(4000)
);
