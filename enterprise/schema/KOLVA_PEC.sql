-- Schema KOLVA_PEC: livestock (markets of destination of the slaughter).

CREATE TABLE KOLVA_PEC.DESTINO_ABATE (
  ID_DESTINO_ABATE             NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100),
  SIGLA                        VARCHAR2(10),
  EXIGE_CONTROLE_CONTRA_MARCA  NUMBER(1) DEFAULT 0,
  VOLUME_MAXIMO_CONTRA_MARCA   NUMBER(14,3),
  PESO_MAXIMO_CONTRA_MARCA     NUMBER(14,3),
  TIPO_DESTINO                 VARCHAR2(1) DEFAULT 'D',
  ATIVO                        NUMBER(1) DEFAULT 1
);

-- The countries a market of destination serves.
CREATE TABLE KOLVA_PEC.DESTINO_ABATE_PAIS (
  ID_DESTINO_ABATE             NUMBER(10) NOT NULL,
  ID_PAIS                      NUMBER(10) NOT NULL,
  PRIMARY KEY (ID_DESTINO_ABATE, ID_PAIS)
);

-- Livestock parameters of a company; HABILITADO_UE 1 makes the market of
-- destination required on export orders.
CREATE TABLE KOLVA_PEC.PARAMETROS (
  CODIGO_EMPRESA               NUMBER(10) NOT NULL PRIMARY KEY,
  HABILITADO_UE                NUMBER(1) DEFAULT 0
);
