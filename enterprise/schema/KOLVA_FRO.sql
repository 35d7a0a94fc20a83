-- Schema KOLVA_FRO: fleet. Objects arrive with the screens that use them.

-- Vehicles and other equipment; KOLVA_FRO.DESCRICAO_EQUIPAMENTO names one.
CREATE TABLE KOLVA_FRO.EQUIPAMENTO (
  CODIGO_EQUIPAMENTO           NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100)
);
