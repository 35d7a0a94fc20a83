-- Schema KOLVA_GER: general registers. Objects arrive with the screens that use them.

-- Approval workflows of the enterprise application (ID_TABELA_BASE 2: purchase
-- orders) and their members (OPERACAO "A": approves).
CREATE TABLE KOLVA_GER.WORKFLOW (
  ID_WORKFLOW                  NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100),
  ID_TABELA_BASE               NUMBER(10) NOT NULL
);

CREATE TABLE KOLVA_GER.WORKFLOW_ITEM (
  ID_WORKFLOW_ITEM             NUMBER(10) NOT NULL PRIMARY KEY,
  ID_WORKFLOW                  NUMBER(10) NOT NULL,
  USERNAME                     VARCHAR2(30) NOT NULL,
  OPERACAO                     VARCHAR2(1),
  ATIVO                        NUMBER(1) DEFAULT 1
);
CREATE INDEX KOLVA_GER.IX_WORKFLOW_ITEM_USUARIO ON WORKFLOW_ITEM (USERNAME);

-- Approval rules of stock purchases by company, and the families and groups
-- each rule covers.
CREATE TABLE KOLVA_GER.ALCADA_WF (
  ID_ALCADA_WF                 NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  ALCADA_VALOR                 NUMBER(14,2),
  NIVEL_1                      VARCHAR2(30),
  NIVEL_2                      VARCHAR2(30),
  NIVEL_3                      VARCHAR2(30),
  NIVEL_4                      VARCHAR2(30)
);

CREATE TABLE KOLVA_GER.ALCADA_WF_GRUPO (
  ID_ALCADA_WF                 NUMBER(10) NOT NULL,
  CODIGO_FAMILIA               NUMBER(10) NOT NULL,
  CODIGO_GRUPO                 NUMBER(10) NOT NULL,
  PRIMARY KEY (ID_ALCADA_WF, CODIGO_FAMILIA, CODIGO_GRUPO)
);

-- The cost objects each approval rule covers (purchases of direct application).
CREATE TABLE KOLVA_GER.ALCADA_WF_CUSTO (
  ID_ALCADA_WF                 NUMBER(10) NOT NULL,
  CODIGO_OBJETO_CUSTO          NUMBER(10) NOT NULL,
  PRIMARY KEY (ID_ALCADA_WF, CODIGO_OBJETO_CUSTO)
);

-- Answers given in the approval workflows (RESPOSTA "A": approved); CHAVE is
-- the approved row's key (for purchase orders, base table 2, the order's
-- SEQUENCIAL_ORDEM_COMPRA).
CREATE TABLE KOLVA_GER.HISTORICO_WORKFLOW (
  ID_HISTORICO_WORKFLOW        NUMBER(10) NOT NULL PRIMARY KEY,
  ID_TABELA_BASE               NUMBER(10) NOT NULL,
  CHAVE                        NUMBER(10) NOT NULL,
  USUARIO                      VARCHAR2(30) NOT NULL,
  RESPOSTA                     VARCHAR2(1),
  DATA                         DATE
);
CREATE INDEX KOLVA_GER.IX_HISTORICO_WORKFLOW_CHAVE ON HISTORICO_WORKFLOW (ID_TABELA_BASE, CHAVE);

-- Cost objects and commitments that purchases are charged to.
CREATE TABLE KOLVA_GER.OBJETO_CUSTO (
  CODIGO_OBJETO_CUSTO          NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(200) NOT NULL,
  ATIVO                        NUMBER(1) DEFAULT 1
);

-- A commitment: TIPO_EMPENHO_FINANCEIRO 1 when the finance module uses it; its
-- group's TIPO 'D' (expense) or 'I' (investment) lets purchases use it. With
-- the unified chart of accounts the code is a ledger account's CONTA.
CREATE TABLE KOLVA_GER.EMPENHO (
  CODIGO_EMPENHO               NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(200) NOT NULL,
  ATIVO                        NUMBER(1) DEFAULT 1,
  TIPO_EMPENHO_FINANCEIRO      NUMBER(1) DEFAULT 1,
  CODIGO_GRUPO_EMPENHO         NUMBER(10)
);

CREATE TABLE KOLVA_GER.GRUPO_EMPENHO (
  CODIGO_GRUPO_EMPENHO         NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100) NOT NULL,
  TIPO                         VARCHAR2(1)
);

-- The companies a commitment may be used in, each through a cost object.
CREATE TABLE KOLVA_GER.EMPENHO_CONTA (
  CODIGO_EMPENHO               NUMBER(10) NOT NULL,
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  CODIGO_OBJETO_CUSTO          NUMBER(10) NOT NULL,
  PRIMARY KEY (CODIGO_EMPENHO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO)
);

-- The employees responsible for a cost object.
CREATE TABLE KOLVA_GER.OBJETO_CUSTO_FUNCIONARIO (
  CODIGO_OBJETO_CUSTO          NUMBER(10) NOT NULL,
  CODIGO_FUNCIONARIO           NUMBER(10) NOT NULL,
  PRIMARY KEY (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO)
);

-- Distribution tables: how a purchase's cost is split by percentage over
-- commitments (or ledger accounts) and cost objects.
CREATE TABLE KOLVA_GER.TABELA_RATEIO (
  ID_TABELA_RATEIO             NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100) NOT NULL,
  ATIVO                        NUMBER(1) DEFAULT 1
);

CREATE TABLE KOLVA_GER.TABELA_RATEIO_ITEM (
  ID_TABELA_RATEIO_ITEM        NUMBER(10) NOT NULL PRIMARY KEY,
  ID_TABELA_RATEIO             NUMBER(10) NOT NULL,
  CODIGO_EMPENHO               NUMBER(10),
  CODIGO_OBJETO_CUSTO          NUMBER(10),
  PERCENTUAL                   NUMBER(8,4) NOT NULL
);
CREATE INDEX KOLVA_GER.IX_TABELA_RATEIO_ITEM_TABELA ON TABELA_RATEIO_ITEM (ID_TABELA_RATEIO);

-- Postal codes (CEP) with their city and state.
CREATE TABLE KOLVA_GER.CEP (
  CEP                          VARCHAR2(10) NOT NULL PRIMARY KEY,
  DESCRICAO_CIDADE             VARCHAR2(60) NOT NULL,
  UF                           VARCHAR2(2) NOT NULL
);
