-- Schema KOLVA: configuration, session tables, rights and notifications of the
-- enterprise application. Tables are created qualified by schema name; the
-- loader runs each statement on a session where the schema is attached.

-- The host writes one row per database parameter before it attaches the
-- module; the module reads the "*BDE*" rows and deletes them. Private to each
-- session, so the parameters (the password among them) never reach the files.
CREATE GLOBAL TEMPORARY TABLE KOLVA.KOLVA_SESSION (
  NAME                         VARCHAR2(100) NOT NULL,
  C_VALUE                      VARCHAR2(4000),
  N_VALUE                      NUMBER(10)
);

-- The one-row configuration of the enterprise application, read by column name.
CREATE TABLE KOLVA.CONFIG_KOLVA (
  MOEDA_NACIONAL               NUMBER(10),
  CALCULO_FATURAMENTO          VARCHAR2(20),
  ATIVA_CAD_PRODUTO_SUPRIMENTO NUMBER(1) DEFAULT 0,
  LAYOUT_ORDEM_VENDA           VARCHAR2(1),
  PLANO_CONTAS_UNIFICADO       NUMBER(1) DEFAULT 0,
  -- 1: a material group's ledger accounts are kept per company
  -- (KOLVA_MAT.GRUPO_CONTA_CONTABIL); 0: the group's own account.
  UTILIZA_GRUPO_CONTAS         NUMBER(1) DEFAULT 0,
  CODIGO_PAIS_EMPRESA          NUMBER(10),
  -- Display format of tax numbers on printed documents.
  MASCARA_CNPJ                 VARCHAR2(30)
);

-- Lists of keys handed to SQL: rows of one list share CHAVE; the value sits in
-- NUMERO, DATA or CARACTER according to its type. Private to each session.
CREATE GLOBAL TEMPORARY TABLE KOLVA.CLAUSULA_IN (
  CHAVE                        NUMBER(10) NOT NULL,
  NUMERO                       NUMBER(22,6),
  DATA                         DATE,
  CARACTER                     VARCHAR2(4000)
);

-- Rights of a database user: 1 refuses inserting, updating or deleting.
-- A user without a row is refused nothing.
-- Database roles that need a password to be enabled (stand-in for the
-- server's role catalogue): the SHA-256 digest of the password, never the password.
CREATE TABLE KOLVA.PAPEL (
  PAPEL                        VARCHAR2(30) NOT NULL PRIMARY KEY,
  SENHA_SHA256                 VARCHAR2(64) NOT NULL
);

CREATE TABLE KOLVA.USUARIO_DIREITO (
  USUARIO                      VARCHAR2(30) NOT NULL PRIMARY KEY,
  NO_INSERT                    NUMBER(1) DEFAULT 0,
  NO_UPDATE                    NUMBER(1) DEFAULT 0,
  NO_DELETE                    NUMBER(1) DEFAULT 0
);

-- Companies a database user may see.
CREATE TABLE KOLVA.USUARIO_EMPRESA (
  USUARIO                      VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- Translations of error messages: a message that contains TEXTO_ERRO is shown
-- as MENSAGEM (the longest matching text wins).
CREATE TABLE KOLVA.TRADUCAO_ERRO (
  TEXTO_ERRO                   VARCHAR2(400) NOT NULL PRIMARY KEY,
  MENSAGEM                     VARCHAR2(4000) NOT NULL
);

-- Notification processes and their automatic texts.
CREATE TABLE KOLVA.PROCESSO_NOTIFICACAO (
  ID_PROCESSO_NOTIFICACAO      NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(200),
  ASSUNTO                      VARCHAR2(400),
  TEXTO                        CLOB,
  REMETENTE_DEFAULT            VARCHAR2(400)
);

-- Automatic texts of a notification process: the subject and message with
-- their tags ("<NUMERO_ORDEM_COMPRA>", "<LISTA_ANEXO>", ...).
CREATE TABLE KOLVA.AUTO_TEXTO (
  ID_AUTO_TEXTO                NUMBER(10) NOT NULL PRIMARY KEY,
  ID_PROCESSO_NOTIFICACAO      NUMBER(10) NOT NULL,
  DESCRICAO                    VARCHAR2(200),
  ASSUNTO                      VARCHAR2(400),
  MENSAGEM                     CLOB
);

-- Queued notifications (tipo "E" = e-mail); the enterprise application sends
-- the rows with ENVIADO = 0.
CREATE TABLE KOLVA.NOTIFICACAO (
  ID_NOTIFICACAO               NUMBER(10) NOT NULL PRIMARY KEY,
  ID_PROCESSO_NOTIFICACAO      NUMBER(10),
  DATA_CRIACAO                 DATE,
  USUARIO_CRIACAO              VARCHAR2(30),
  TIPO                         VARCHAR2(1),
  REMETENTE                    VARCHAR2(400),
  DESTINATARIO                 VARCHAR2(4000),
  ASSUNTO                      VARCHAR2(400),
  MENSAGEM                     CLOB,
  ENVIADO                      NUMBER(1) DEFAULT 0,
  TABELA                       VARCHAR2(100),
  CHAVE                        VARCHAR2(100),
  CODIGO_EMPRESA               NUMBER(10)
);

CREATE TABLE KOLVA.NOTIFICACAO_ANEXO (
  ID_NOTIFICACAO_ANEXO         NUMBER(10) NOT NULL PRIMARY KEY,
  ID_NOTIFICACAO               NUMBER(10) NOT NULL,
  ANEXO                        BLOB,
  NOME_ARQUIVO                 VARCHAR2(400)
);
CREATE INDEX KOLVA.IX_NOTIFICACAO_ANEXO_NOTIF ON NOTIFICACAO_ANEXO (ID_NOTIFICACAO);

CREATE SEQUENCE KOLVA.SQ_NOTIFICACAO;
CREATE SEQUENCE KOLVA.SQ_NOTIFICACAO_ANEXO;

-- Document models of the export documents: report layouts (TIPO "R", MODELO
-- holds the layout in the report engine's stored format) and Word models
-- (TIPO "D", MODELO holds the .docx, NOME_ARQUIVO its file name), filed in
-- folders of document groups whose users may add them to an order.
CREATE TABLE KOLVA.GRUPO_DOCUMENTO_PASTA (
  ID_GRUPO_DOCUMENTO_PASTA     NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100),
  ID_GRUPO_DOCUMENTO           NUMBER(10)
);
CREATE TABLE KOLVA.GRUPO_DOCUMENTO_USUARIO (
  ID_GRUPO_DOCUMENTO           NUMBER(10) NOT NULL,
  USUARIO                      VARCHAR2(30) NOT NULL,
  PRIMARY KEY (ID_GRUPO_DOCUMENTO, USUARIO)
);
CREATE TABLE KOLVA.MODELO_DOCUMENTO (
  ID_MODELO_DOCUMENTO          NUMBER(10) NOT NULL PRIMARY KEY,
  ID_GRUPO_DOCUMENTO_PASTA     NUMBER(10),
  DESCRICAO                    VARCHAR2(100) NOT NULL,
  TIPO                         VARCHAR2(1),
  NOME_ARQUIVO                 VARCHAR2(200),
  MODELO                       BLOB
);
-- The model's queries; a query with ID_QUERY_MASTER takes its parameters
-- from the master query's current row. Only PESQUISA = 0 feeds the report.
CREATE TABLE KOLVA.MODELO_DOCUMENTO_QUERY (
  ID_MODELO_DOCUMENTO_QUERY    NUMBER(10) NOT NULL PRIMARY KEY,
  ID_MODELO_DOCUMENTO          NUMBER(10) NOT NULL,
  NOME                         VARCHAR2(60) NOT NULL,
  COMANDO_SQL                  CLOB,
  ID_QUERY_MASTER              NUMBER(10),
  PESQUISA                     NUMBER(1) DEFAULT 0
);
CREATE INDEX KOLVA.IX_MODELO_DOCUMENTO_QUERY ON MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO);
-- TIPO: "Caracter", "Numérico" or "Data"; VALOR_DEFAULT as text.
CREATE TABLE KOLVA.MODELO_DOCUMENTO_PARAMETRO (
  ID_MODELO_DOCUMENTO          NUMBER(10) NOT NULL,
  NOME                         VARCHAR2(60) NOT NULL,
  TIPO                         VARCHAR2(20),
  PARAMETRO_INTERNO            NUMBER(1) DEFAULT 0,
  VALOR_DEFAULT                VARCHAR2(200)
);
