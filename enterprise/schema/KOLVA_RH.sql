-- Schema KOLVA_RH: employees, each linked to a database user and an entity.

CREATE TABLE KOLVA_RH.FUNCIONARIO (
  CODIGO_FUNCIONARIO           NUMBER(10) NOT NULL PRIMARY KEY,
  NOME                         VARCHAR2(100) NOT NULL,
  USUARIO                      VARCHAR2(30),
  ID_ENTIDADE                  NUMBER(10)
);
