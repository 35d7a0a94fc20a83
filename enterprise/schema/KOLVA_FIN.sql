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
  ENDERECO                     VARCHAR2(200),
  ID_ENTIDADE                  NUMBER(10),
  NUMERO                       VARCHAR2(20),
  CIDADE                       VARCHAR2(60),
  UF                           VARCHAR2(2),
  BAIRRO                       VARCHAR2(60),
  FONE                         VARCHAR2(30),
  EMAIL                        VARCHAR2(100)
);

-- Sales agents; an agent without a commission type is refused on an order.
CREATE TABLE KOLVA_FIN.REPRESENTANTE (
  CODIGO_REPRESENTANTE         NUMBER(10) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL                 VARCHAR2(100) NOT NULL,
  ID_ENTIDADE                  NUMBER(10),
  ID_TIPO_COMISSAO             NUMBER(10),
  ENDERECO                     VARCHAR2(200),
  BAIRRO                       VARCHAR2(60),
  CIDADE                       VARCHAR2(60),
  FONE                         VARCHAR2(30)
);

CREATE TABLE KOLVA_FIN.TIPO_COMISSAO (
  ID_TIPO_COMISSAO             NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100)
);

CREATE TABLE KOLVA_FIN.BANCO (
  CODIGO_BANCO                 NUMBER(10) NOT NULL PRIMARY KEY,
  NOME                         VARCHAR2(100)
);

-- Exchange contracts of a company with a bank: the amount VALOR in the
-- contract's currency MOEDA (KOLVA_FIN.INDICE) at the rate VALOR_CAMBIO;
-- OPERACAO 'P' ready ("Pronto"), 'C' ACC, 'E' ACE.
CREATE TABLE KOLVA_FIN.CONTRATO_CAMBIO (
  ID_CONTRATO_CAMBIO           NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  NUMERO_CONTRATO              VARCHAR2(30) NOT NULL,
  CODIGO_BANCO                 NUMBER(10),
  OPERACAO                     VARCHAR2(1) DEFAULT 'C',
  MOEDA                        NUMBER(10),
  VALOR                        NUMBER(18,2) DEFAULT 0,
  VALOR_CAMBIO                 NUMBER(14,6)
);
CREATE INDEX KOLVA_FIN.IX_CONTRATO_CAMBIO_NUMERO ON CONTRATO_CAMBIO (NUMERO_CONTRATO);

-- Blocking history of a client: TIPO "B" blocked, "D" released; the latest
-- row (greatest DATA, then greatest ID_HISTORICO_BLOQUEIO) holds.
CREATE TABLE KOLVA_FIN.HISTORICO_BLOQUEIO_CLIENTE (
  ID_HISTORICO_BLOQUEIO        NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_CLIENTE               NUMBER(10) NOT NULL,
  DATA                         DATE NOT NULL,
  TIPO                         VARCHAR2(1) NOT NULL
);
CREATE INDEX KOLVA_FIN.IX_HISTORICO_BLOQUEIO_CLIENTE ON HISTORICO_BLOQUEIO_CLIENTE (CODIGO_CLIENTE, DATA);

-- Holidays: due dates that fall on one move to the next working day. A row
-- without a company holds for every company.
CREATE TABLE KOLVA_FIN.FERIADO (
  DATA                         DATE NOT NULL,
  CODIGO_EMPRESA               NUMBER(10),
  DESCRICAO                    VARCHAR2(100)
);
CREATE INDEX KOLVA_FIN.IX_FERIADO_DATA ON FERIADO (DATA);

-- Items of payment orders linked to an export order or to one of its
-- invoices; TIPO 'A' is an advance, VALOR_VINCULADO the value linked.
CREATE TABLE KOLVA_FIN.ORDEM_PAGAMENTO_ITEM (
  ID_ORDEM_PAGAMENTO_ITEM      NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ORDEM_PAGAMENTO           NUMBER(10) NOT NULL,
  ID_ORDEM_VENDA               NUMBER(10),
  ID_INVOICE                   NUMBER(10),
  TIPO                         VARCHAR2(1),
  VALOR_VINCULADO              NUMBER(18,2)
);
CREATE INDEX KOLVA_FIN.IX_ORDEM_PAGAMENTO_ITEM_OV ON ORDEM_PAGAMENTO_ITEM (ID_ORDEM_VENDA);
CREATE INDEX KOLVA_FIN.IX_ORDEM_PAGAMENTO_ITEM_INV ON ORDEM_PAGAMENTO_ITEM (ID_INVOICE);

-- Bills to pay (a container's freight bill and its advance).
CREATE TABLE KOLVA_FIN.TITULO_PAGAR (
  SEQUENCIAL_TITULO            NUMBER(10) NOT NULL PRIMARY KEY,
  NUMERO_TITULO                VARCHAR2(30),
  DATA_VENCIMENTO              DATE,
  DATA_BAIXA                   DATE,
  VALOR_PAGO                   NUMBER(14,2),
  -- The payable titles of an export order (the interest of its exchange
  -- contracts among them), in the currency CODIGO_INDICE; the supplier's,
  -- or the client's when CODIGO_CLIENTE is set.
  CODIGO_EMPRESA               NUMBER(10),
  CODIGO_ESPECIE_TITULO        NUMBER(10),
  CODIGO_FORNECEDOR            NUMBER(10),
  CODIGO_CLIENTE               NUMBER(10),
  CODIGO_INDICE                NUMBER(10),
  VALOR                        NUMBER(18,2),
  ID_ORDEM_VENDA               NUMBER(10)
);

-- ---- Exchange-contract movements, receipts and payment orders --------------

-- An amount of a contract bound to an export invoice: ADIANTAMENTO 1 an
-- advance, 0 an application. A settled movement carries its settlement date,
-- the quotation of that date and the outgoing fiscal note.
CREATE TABLE KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO (
  ID_MOVIMENTO_CONTRATO_CAMBIO NUMBER(10) NOT NULL PRIMARY KEY,
  ID_CONTRATO_CAMBIO           NUMBER(10) NOT NULL,
  ID_INVOICE                   NUMBER(10),
  CODIGO_EMPRESA               NUMBER(10),
  DATA_CRIACAO                 DATE DEFAULT CURRENT_DATE,
  USUARIO_CRIACAO              VARCHAR2(30),
  DATA_MOVIMENTO               DATE,
  VALOR                        NUMBER(18,2),
  ADIANTAMENTO                 NUMBER(1) DEFAULT 0,
  OBSERVACAO                   VARCHAR2(1000),
  DATA_LIQUIDACAO              DATE,
  TAXA_CONVERSAO               NUMBER(18,8),
  SEQUENCIAL_NOTA_SAIDA        NUMBER(10),
  TAXA_CONVERSAO_INVOICE       NUMBER(18,8),
  VALOR_MOEDA_CONTRATO         NUMBER(18,2)
);
CREATE INDEX KOLVA_FIN.IX_MOV_CONTRATO_INVOICE ON MOVIMENTO_CONTRATO_CAMBIO (ID_INVOICE);
CREATE INDEX KOLVA_FIN.IX_MOV_CONTRATO_CONTRATO ON MOVIMENTO_CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO);
CREATE SEQUENCE KOLVA_FIN.SQ_MOVIMENTO_CONTRATO_CAMBIO;

-- The receipt of a settled movement: VALOR received in the invoice's
-- currency at the rate TAXA (KOLVA_FIN.PKG_RECEBIMENTO_FATURA.
-- VALOR_RECEBIMENTO_MOEDA gives VALOR x TAXA in the national currency).
CREATE TABLE KOLVA_FIN.RECEBIMENTO_FATURA (
  ID_RECEBIMENTO_FATURA        NUMBER(10) NOT NULL PRIMARY KEY,
  ID_MOVIMENTO_CONTRATO_CAMBIO NUMBER(10),
  DATA_RECEBIMENTO             DATE,
  VALOR                        NUMBER(18,2),
  TAXA                         NUMBER(14,6)
);

CREATE TABLE KOLVA_FIN.CONTA_CORRENTE (
  ID_CONTA_CORRENTE            NUMBER(10) NOT NULL PRIMARY KEY,
  NUMERO_CONTA                 VARCHAR2(20),
  DIGITO                       VARCHAR2(2),
  NOME                         VARCHAR2(100)
);

-- Payment orders (money received from abroad) and what the finance module
-- linked them to: items (an order or one of its invoices), contracts of an
-- item, and bank movements of the order.
CREATE TABLE KOLVA_FIN.ORDEM_PAGAMENTO (
  ID_ORDEM_PAGAMENTO           NUMBER(10) NOT NULL PRIMARY KEY,
  NUMERO_ORDEM_PAGAMENTO       VARCHAR2(30),
  DATA                         DATE,
  CODIGO_BANCO                 NUMBER(10),
  CODIGO_INDICE                NUMBER(10),
  VALOR                        NUMBER(18,2),
  ID_CONTA_CORRENTE            NUMBER(10)
);

CREATE TABLE KOLVA_FIN.ORDEM_PAGAMENTO_CONTRATO (
  ID_ORDEM_PAGAMENTO_CONTRATO  NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ORDEM_PAGAMENTO_ITEM      NUMBER(10) NOT NULL,
  ID_CONTRATO_CAMBIO           NUMBER(10),
  VALOR_VINCULADO              NUMBER(18,2)
);

-- Movement kinds: TIPO 'D' debit, 'C' credit.
CREATE TABLE KOLVA_FIN.ESPECIE_MOVIMENTO (
  CODIGO_ESPECIE_MOVIMENTO     NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(60),
  TIPO                         VARCHAR2(1)
);

CREATE TABLE KOLVA_FIN.HISTORICO_BANCARIO (
  CODIGO_HISTORICO             NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100),
  CODIGO_ESPECIE_MOVIMENTO     NUMBER(10)
);

CREATE TABLE KOLVA_FIN.MOVIMENTO_BANCARIO (
  ID_MOVIMENTO_BANCARIO        NUMBER(10) NOT NULL PRIMARY KEY,
  DATA                         DATE,
  VALOR                        NUMBER(18,2),
  ID_CONTA_CORRENTE            NUMBER(10)
);

CREATE TABLE KOLVA_FIN.ORDEM_PAGAMENTO_MOVIMENTO (
  ID_ORDEM_PAGAMENTO_MOVIMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ORDEM_PAGAMENTO           NUMBER(10) NOT NULL,
  ID_ORDEM_VENDA               NUMBER(10),
  CODIGO_HISTORICO_BANCARIO    NUMBER(10),
  ID_MOVIMENTO_BANCARIO        NUMBER(10),
  VALOR                        NUMBER(18,2),
  TIPO                         VARCHAR2(1)
);
CREATE INDEX KOLVA_FIN.IX_ORDEM_PAGAMENTO_MOV_OV ON ORDEM_PAGAMENTO_MOVIMENTO (ID_ORDEM_VENDA);

-- ---- Titles ----------------------------------------------------------------

CREATE TABLE KOLVA_FIN.ESPECIE_TITULO (
  CODIGO_ESPECIE_TITULO        NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(60)
);

-- Payments and receipts; a payable title's part of one is its
-- VALOR_LIQUIDO, in the national currency.
CREATE TABLE KOLVA_FIN.TRANSACAO_RECEBER_PAGAR (
  ID_TRANSACAO                 NUMBER(10) NOT NULL PRIMARY KEY,
  DATA                         DATE
);
CREATE TABLE KOLVA_FIN.TRANSACAO_TITULO_PAGAR (
  ID_TRANSACAO_TITULO_PAGAR    NUMBER(10) NOT NULL PRIMARY KEY,
  ID_TRANSACAO                 NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_PAGAR      NUMBER(10) NOT NULL,
  VALOR_LIQUIDO                NUMBER(18,2)
);

-- Receivable titles and the shipment orders (KOLVA_VEN.PEDIDO) they bill.
CREATE TABLE KOLVA_FIN.TITULO_RECEBER (
  SEQUENCIAL_TITULO_RECEBER    NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10),
  NUMERO_TITULO                VARCHAR2(30),
  DATA_EMISSAO                 DATE,
  DATA_VENCIMENTO              DATE,
  VALOR                        NUMBER(18,2)
);
CREATE TABLE KOLVA_FIN.RELACIONAMENTO_TITULO_RECEBER (
  SEQUENCIAL_TITULO_RECEBER    NUMBER(10) NOT NULL,
  SEQUENCIAL_PEDIDO            NUMBER(10) NOT NULL,
  PRIMARY KEY (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO)
);

-- A supplier's payment preferences (the entity register): FORMA_LANCAMENTO
-- 'B' a bank slip; TIPO_CONTA 3 a PIX key of kind TIPO_CHAVE; otherwise a
-- bank account.
CREATE TABLE KOLVA_FIN.FORNECEDOR_DADOS_PAGAMENTO (
  CODIGO_FORNECEDOR            NUMBER(10) NOT NULL,
  SEQUENCIAL                   NUMBER(10) NOT NULL,
  FORMA_PAGAMENTO              VARCHAR2(60),
  FORMA_LANCAMENTO             VARCHAR2(2),
  CODIGO_BANCO                 VARCHAR2(5),
  AGENCIA                      VARCHAR2(10),
  DIGITO_AGENCIA               VARCHAR2(2),
  CONTA                        VARCHAR2(20),
  DIGITO_CONTA                 VARCHAR2(2),
  TIPO_CONTA                   NUMBER(1),
  TIPO_CHAVE                   VARCHAR2(2),
  CHAVE_PIX                    VARCHAR2(100),
  NOME_FAVORECIDO              VARCHAR2(100),
  CPF_CNPJ_FAVORECIDO          VARCHAR2(20),
  TIPO_PESSOA                  VARCHAR2(1),
  PRIMARY KEY (CODIGO_FORNECEDOR, SEQUENCIAL)
);

-- The payment data as the purchase screens choose it, with the key kind's
-- name and the text an instalment keeps (DADOS_PAGAMENTOS).
CREATE VIEW KOLVA_FIN.V_DADOS_FORMA_PAGAMENTO AS
  SELECT CODIGO_FORNECEDOR, SEQUENCIAL, FORMA_PAGAMENTO, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA,
         DIGITO_CONTA, TIPO_CONTA,
         CASE TIPO_CHAVE WHEN '01' THEN 'CPF' WHEN '02' THEN 'CNPJ' WHEN '03' THEN 'E-mail'
                         WHEN '04' THEN 'Telefone' WHEN '05' THEN 'Dados bancários' WHEN '06' THEN 'Aleatória'
         END AS DESCRICAO_TIPO_CHAVE,
         TIPO_CHAVE, CHAVE_PIX, NOME_FAVORECIDO, CPF_CNPJ_FAVORECIDO, TIPO_PESSOA, FORMA_LANCAMENTO,
         CASE
           WHEN FORMA_LANCAMENTO = 'B' THEN 'Boleto bancário'
           WHEN TIPO_CONTA = 3 AND COALESCE(TIPO_CHAVE, '') <> '05' THEN 'PIX ' || COALESCE(CHAVE_PIX, '')
           ELSE 'Banco ' || COALESCE(CODIGO_BANCO, '') || ' Ag. ' || COALESCE(AGENCIA, '')
                || CASE WHEN COALESCE(DIGITO_AGENCIA, '') <> '' THEN '-' || DIGITO_AGENCIA ELSE '' END
                || ' Conta ' || COALESCE(CONTA, '') || '-' || COALESCE(DIGITO_CONTA, '')
         END AS DADOS_PAGAMENTOS
  FROM FORNECEDOR_DADOS_PAGAMENTO;

-- Commission calculations of an agent's orders (newest first by date).
CREATE TABLE KOLVA_FIN.HISTORICO_CALCULO_COMISSAO (
  ID_HISTORICO_CALCULO_COMISSAO NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_REPRESENTANTE         NUMBER(10) NOT NULL,
  ID_ORDEM_VENDA               NUMBER(10),
  DATA_CALCULO                 DATE,
  VALOR_COMISSAO               NUMBER(14,2)
);
