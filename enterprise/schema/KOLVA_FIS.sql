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
  INSCRICAO_ESTADUAL           VARCHAR2(20),
  -- The company's mail server for documents sent by e-mail.
  SMTP                         VARCHAR2(100),
  PORTA                        NUMBER(5),
  POP3                         NUMBER(5),
  POSSUI_CONEXAO_SEGURA_SSL    NUMBER(1) DEFAULT 0,
  UTILIZA_AUTENTICACAO_SERVIDOR NUMBER(1) DEFAULT 0,
  E_MAIL                       VARCHAR2(200)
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

-- Ledger accounts of the chart of accounts: CONTA is the number users know,
-- CLASSIFICACAO its place in the chart; an account with children
-- (CODIGO_CONTA_PAI) only sums them. POSSUI_CENTRO_CUSTO 1: costs
-- on the account name a cost object.
CREATE TABLE KOLVA_FIS.CONTA_CONTABIL (
  CODIGO_CONTA_CONTABIL        NUMBER(10) NOT NULL PRIMARY KEY,
  CONTA                        NUMBER(10) NOT NULL,
  CLASSIFICACAO                VARCHAR2(30),
  DESCRICAO                    VARCHAR2(200) NOT NULL,
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  ATIVA                        NUMBER(1) DEFAULT 1,
  POSSUI_CENTRO_CUSTO          NUMBER(1) DEFAULT 0,
  CODIGO_CONTA_PAI             NUMBER(10)
);
CREATE INDEX KOLVA_FIS.IX_CONTA_CONTABIL_CONTA ON CONTA_CONTABIL (CONTA);
CREATE INDEX KOLVA_FIS.IX_CONTA_CONTABIL_PAI ON CONTA_CONTABIL (CODIGO_CONTA_PAI);

-- The cost objects an account allows (exactly one: the account fixes it).
CREATE TABLE KOLVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO (
  CODIGO_CONTA_CONTABIL        NUMBER(10) NOT NULL,
  CODIGO_OBJETO_CUSTO          NUMBER(10) NOT NULL,
  PRIMARY KEY (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO)
);
