-- The enterprise database's functions that statements call inside their SQL,
-- as functions of the PostgreSQL server (schema KOLVA, on every session's
-- search path, under the name statements use: KOLVA.PERMISSAO_EMPRESA is
-- KOLVA_PERMISSAO_EMPRESA). Each gives what the embedded stand-in's function of
-- the same name gives (enterprise/*Routines.cpp); the session's values (the
-- company of SET_EMPRESA, the user) are the session's settings kolva.*.
-- Parameters are named p_*: a function's own names never meet a column's.
-- Run whole by the server's own script runner: bodies are dollar-quoted, and
-- join texts with concat(): the concatenation operator of statements is
-- rewritten on its way in.

-- ---- The embedded engine's date functions, for statements written with them
-- date(value, modifier...), datetime(...), strftime(format, value, ...),
-- julianday(value), group_concat(value), substr(date-time, ...): 'now', ISO texts or date-times; the modifiers
-- '+N days|hours|minutes|seconds|months|years' and 'start of day|month|year'.

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_INSTANTE(p_valor TEXT) RETURNS TIMESTAMP(3)
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_valor IS NULL THEN NULL
              WHEN lower(trim(p_valor)) = 'now' THEN LOCALTIMESTAMP(0)
              ELSE trim(p_valor)::TIMESTAMP(3) END
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_DESLOCA(p_instante TIMESTAMP, p_modificadores TEXT[]) RETURNS TIMESTAMP(3)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  m TEXT;
  partes TEXT[];
  unidade TEXT;
BEGIN
  IF p_instante IS NULL THEN
    RETURN NULL;
  END IF;
  FOREACH m IN ARRAY coalesce(p_modificadores, ARRAY[]::TEXT[]) LOOP
    m := lower(trim(m));
    IF m IS NULL THEN
      RETURN NULL;
    ELSIF m = 'start of day' THEN
      p_instante := date_trunc('day', p_instante);
    ELSIF m = 'start of month' THEN
      p_instante := date_trunc('month', p_instante);
    ELSIF m = 'start of year' THEN
      p_instante := date_trunc('year', p_instante);
    ELSIF m IN ('localtime', 'utc') THEN
      NULL;
    ELSE
      partes := regexp_match(m, '^([+-]?[0-9]+(\.[0-9]+)?)\s*([a-z]+?)s?$');
      IF partes IS NULL THEN
        RETURN NULL;
      END IF;
      unidade := partes[3];
      IF unidade NOT IN ('day', 'hour', 'minute', 'second', 'month', 'year') THEN
        RETURN NULL;
      END IF;
      p_instante := p_instante + concat(partes[1], ' ', unidade)::INTERVAL;
    END IF;
  END LOOP;
  RETURN p_instante;
END
$$;

CREATE OR REPLACE FUNCTION KOLVA.DATE(p_valor TEXT, VARIADIC p_modificadores TEXT[]) RETURNS DATE
LANGUAGE sql STABLE AS $$ SELECT KOLVA.KOLVA_DESLOCA(KOLVA.KOLVA_INSTANTE(p_valor), p_modificadores)::DATE $$;

CREATE OR REPLACE FUNCTION KOLVA.DATE(p_valor TIMESTAMP, VARIADIC p_modificadores TEXT[]) RETURNS DATE
LANGUAGE sql IMMUTABLE AS $$ SELECT KOLVA.KOLVA_DESLOCA(p_valor, p_modificadores)::DATE $$;

CREATE OR REPLACE FUNCTION KOLVA.DATETIME(p_valor TEXT) RETURNS TIMESTAMP(0)
LANGUAGE sql STABLE AS $$ SELECT KOLVA.KOLVA_INSTANTE(p_valor)::TIMESTAMP(0) $$;

CREATE OR REPLACE FUNCTION KOLVA.DATETIME(p_valor TIMESTAMP) RETURNS TIMESTAMP(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT p_valor::TIMESTAMP(0) $$;

CREATE OR REPLACE FUNCTION KOLVA.DATETIME(p_valor TEXT, VARIADIC p_modificadores TEXT[]) RETURNS TIMESTAMP(0)
LANGUAGE sql STABLE AS $$ SELECT KOLVA.KOLVA_DESLOCA(KOLVA.KOLVA_INSTANTE(p_valor), p_modificadores)::TIMESTAMP(0) $$;

CREATE OR REPLACE FUNCTION KOLVA.DATETIME(p_valor TIMESTAMP, VARIADIC p_modificadores TEXT[]) RETURNS TIMESTAMP(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT KOLVA.KOLVA_DESLOCA(p_valor, p_modificadores)::TIMESTAMP(0) $$;

-- strftime's format as to_char's: %Y %m %d %H %M %S %j %w %%, the rest as it is.
CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FORMATO(p_formato TEXT) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  saida TEXT := '';
  literal TEXT := '';
  i INT := 1;
  c TEXT;
  p_codigo TEXT;
BEGIN
  WHILE i <= length(p_formato) LOOP
    c := substr(p_formato, i, 1);
    IF c = '%' AND i < length(p_formato) THEN
      p_codigo := CASE substr(p_formato, i + 1, 1)
                  WHEN 'Y' THEN 'YYYY' WHEN 'm' THEN 'MM' WHEN 'd' THEN 'DD' WHEN 'H' THEN 'HH24'
                  WHEN 'M' THEN 'MI' WHEN 'S' THEN 'SS' WHEN 'j' THEN 'DDD' WHEN 'w' THEN 'D' END;
      IF substr(p_formato, i + 1, 1) = '%' THEN
        literal := concat(literal, '%');
      ELSIF p_codigo IS NOT NULL THEN
        IF literal <> '' THEN
          saida := concat(saida, '"', literal, '"');
          literal := '';
        END IF;
        saida := concat(saida, p_codigo);
      END IF;
      i := i + 2;
    ELSE
      literal := concat(literal, c);
      i := i + 1;
    END IF;
  END LOOP;
  IF literal <> '' THEN
    saida := concat(saida, '"', literal, '"');
  END IF;
  RETURN saida;
END
$$;

CREATE OR REPLACE FUNCTION KOLVA.STRFTIME(p_formato TEXT, p_valor TIMESTAMP, VARIADIC p_modificadores TEXT[] DEFAULT ARRAY[]::TEXT[]) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_formato LIKE '%\%w%' THEN
           replace(to_char(KOLVA.KOLVA_DESLOCA(p_valor, p_modificadores), KOLVA.KOLVA_FORMATO(replace(p_formato, '%w', '#w#'))),
                   '#w#', (extract(dow FROM KOLVA.KOLVA_DESLOCA(p_valor, p_modificadores)))::INT::TEXT)
         ELSE to_char(KOLVA.KOLVA_DESLOCA(p_valor, p_modificadores), KOLVA.KOLVA_FORMATO(p_formato)) END
$$;

CREATE OR REPLACE FUNCTION KOLVA.STRFTIME(p_formato TEXT, p_valor TEXT, VARIADIC p_modificadores TEXT[] DEFAULT ARRAY[]::TEXT[]) RETURNS TEXT
LANGUAGE sql STABLE AS $$ SELECT KOLVA.STRFTIME(p_formato, KOLVA.KOLVA_INSTANTE(p_valor)::TIMESTAMP, VARIADIC p_modificadores) $$;

CREATE OR REPLACE FUNCTION KOLVA.JULIANDAY(p_valor TIMESTAMP) RETURNS DOUBLE PRECISION
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM p_valor)::DOUBLE PRECISION / 86400.0 + 2440587.5 $$;

CREATE OR REPLACE FUNCTION KOLVA.JULIANDAY(p_valor TEXT) RETURNS DOUBLE PRECISION
LANGUAGE sql STABLE AS $$ SELECT KOLVA.JULIANDAY(KOLVA.KOLVA_INSTANTE(p_valor)::TIMESTAMP) $$;

-- substr of a date-time reads its stored text, as the embedded engine keeps it
-- ("yyyy-mm-dd", with " hh:mm:ss" unless at midnight).
CREATE OR REPLACE FUNCTION KOLVA.KOLVA_TEXTO_DATA(p_valor TIMESTAMP) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_valor = date_trunc('day', p_valor) THEN to_char(p_valor, 'YYYY-MM-DD')
              ELSE to_char(p_valor, 'YYYY-MM-DD HH24:MI:SS') END
$$;

CREATE OR REPLACE FUNCTION KOLVA.SUBSTR(p_valor TIMESTAMP, p_inicio INTEGER, p_tamanho INTEGER) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$ SELECT substr(KOLVA.KOLVA_TEXTO_DATA(p_valor), p_inicio, p_tamanho) $$;

CREATE OR REPLACE FUNCTION KOLVA.SUBSTR(p_valor TIMESTAMP, p_inicio INTEGER) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$ SELECT substr(KOLVA.KOLVA_TEXTO_DATA(p_valor), p_inicio) $$;

-- group_concat(value): the values joined by ',', nulls left out.
CREATE OR REPLACE FUNCTION KOLVA.KOLVA_JUNTA(p_lista TEXT, p_valor ANYELEMENT) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_valor IS NULL THEN p_lista WHEN p_lista IS NULL THEN p_valor::TEXT
              ELSE concat(p_lista, ',', p_valor) END
$$;

CREATE OR REPLACE AGGREGATE KOLVA.GROUP_CONCAT(ANYELEMENT) (SFUNC = KOLVA.KOLVA_JUNTA, STYPE = TEXT);

-- ---- The session's values

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_USUARIO() RETURNS TEXT
LANGUAGE sql STABLE AS $$ SELECT coalesce(nullif(current_setting('kolva.usuario', true), ''), upper(session_user)) $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_PKG_KOLVA_GET_EMPRESA() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('kolva.pkg_kolva_empresa', true), '')::NUMERIC $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_PKG_KOLVA_GET_NO_INSERT() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$ SELECT NO_INSERT FROM KOLVA.USUARIO_DIREITO WHERE USUARIO = KOLVA.KOLVA_USUARIO() $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_PKG_KOLVA_GET_NO_UPDATE() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$ SELECT NO_UPDATE FROM KOLVA.USUARIO_DIREITO WHERE USUARIO = KOLVA.KOLVA_USUARIO() $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_PKG_KOLVA_GET_NO_DELETE() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$ SELECT NO_DELETE FROM KOLVA.USUARIO_DIREITO WHERE USUARIO = KOLVA.KOLVA_USUARIO() $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_PERMISSAO_EMPRESA(p_empresa NUMERIC) RETURNS INTEGER
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM KOLVA.USUARIO_EMPRESA
                            WHERE USUARIO = KOLVA.KOLVA_USUARIO() AND CODIGO_EMPRESA = p_empresa) THEN 1 ELSE 0 END
$$;

-- ---- Messages, quotations, notes, products, billing, equipment

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_PKG_ERRO_MENSAGEM_ERRO(p_texto TEXT) RETURNS TEXT
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_texto IS NULL THEN NULL ELSE
    coalesce((SELECT MENSAGEM FROM KOLVA.TRADUCAO_ERRO
               WHERE TEXTO_ERRO IS NOT NULL AND strpos(p_texto, TEXTO_ERRO) > 0
               ORDER BY length(TEXTO_ERRO) DESC, TEXTO_ERRO LIMIT 1), p_texto) END
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_VALOR_INDICE(p_indice NUMERIC, p_data TIMESTAMP) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT VALOR FROM KOLVA_FIN.COTACAO_INDICE
   WHERE CODIGO_INDICE = p_indice AND DATA_COTACAO < date_trunc('day', p_data) + INTERVAL '1 day'
   ORDER BY DATA_COTACAO DESC LIMIT 1
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_VEN_NOTAS_PEDIDO(p_pedido NUMERIC) RETURNS TEXT
LANGUAGE sql STABLE AS $$
  SELECT string_agg(NOTA_SAIDA::TEXT, ', ' ORDER BY NOTA_SAIDA, SEQUENCIAL_NOTA_SAIDA)
    FROM KOLVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = p_pedido
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_VEN_PRODUTOS_ORDEM_VENDA(p_ordem NUMERIC) RETURNS TEXT
LANGUAGE sql STABLE AS $$
  SELECT left(string_agg(P.DESCRICAO, ', ' ORDER BY I.ID_ORDEM_VENDA_ITEM), 500)
    FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
   WHERE I.ID_ORDEM_VENDA = p_ordem
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_VEN_PKG_NOTA_SAIDA_DATA_FATURAMENTO(p_empresa NUMERIC) RETURNS DATE
LANGUAGE sql STABLE AS $$
  SELECT DATA_FATURAMENTO::DATE FROM KOLVA_VEN.PARAMETRO_FATURAMENTO WHERE CODIGO_EMPRESA = p_empresa
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FRO_DESCRICAO_EQUIPAMENTO(p_codigo NUMERIC) RETURNS TEXT
LANGUAGE sql STABLE AS $$ SELECT DESCRICAO FROM KOLVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = p_codigo $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_VEN_PESO_BRUTO_PRODUTO(p_produto NUMERIC, p_liquido NUMERIC, p_terceiro NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_liquido IS NULL THEN NULL
              WHEN p_produto IS NULL THEN p_liquido
              ELSE p_liquido + coalesce((SELECT TARA_EMBALAGEM FROM KOLVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = p_produto), 0) END
$$;

-- ---- Purchases

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_DATA_SERVIDOR() RETURNS DATE
LANGUAGE sql STABLE AS $$ SELECT CURRENT_DATE $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_PKG_FINANCEIRO_VENCIMENTO_PRORROGADO(p_empresa NUMERIC, p_data TIMESTAMP) RETURNS DATE
LANGUAGE plpgsql STABLE AS $$
DECLARE
  dia DATE := p_data::DATE;
BEGIN
  IF p_data IS NULL THEN
    RETURN NULL;
  END IF;
  FOR i IN 1..366 LOOP
    IF extract(isodow FROM dia) < 6 AND NOT EXISTS (
         SELECT 1 FROM KOLVA_FIN.FERIADO
          WHERE DATA::DATE = dia AND (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = p_empresa)) THEN
      RETURN dia;
    END IF;
    dia := dia + 1;
  END LOOP;
  RAISE EXCEPTION 'KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO: nenhum dia útil em um ano a partir de %', p_data::DATE;
END
$$;

-- 1.234,56
CREATE OR REPLACE FUNCTION KOLVA.KOLVA_NUMERO_BR(p_valor NUMERIC) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT translate(to_char(round(p_valor, 2), 'FM999,999,999,999,990.00'), ',.', '.,')
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_MAT_F_CONDICAO_PAGAMENTO(p_ano NUMERIC, p_numero NUMERIC) RETURNS TEXT
LANGUAGE sql STABLE AS $$
  WITH descricao AS (
    SELECT C.DESCRICAO AS p_texto FROM KOLVA_MAT.ORDEM_COMPRA O
      JOIN KOLVA_MAT.CONDICAO_PAGAMENTO_COMPRA C ON C.ID_CONDICAO_PAGAMENTO_COMPRA = O.ID_CONDICAO_PAGAMENTO_COMPRA
     WHERE O.ANO_ORDEM_COMPRA = p_ano AND O.NUMERO_ORDEM_COMPRA = p_numero),
  parcelas AS (
    SELECT string_agg(concat(to_char(DATA_VENCIMENTO, 'DD/MM/YYYY'), ': ', KOLVA.KOLVA_NUMERO_BR(VALOR_PARCELA)), '; '
                      ORDER BY DATA_VENCIMENTO, ID_PAGAMENTO_ORDEM) AS p_texto
      FROM KOLVA_MAT.PAGAMENTO_ORDEM WHERE ANO_ORDEM_COMPRA = p_ano AND NUMERO_ORDEM_COMPRA = p_numero)
  SELECT nullif(concat((SELECT p_texto FROM descricao),
                       CASE WHEN coalesce((SELECT p_texto FROM descricao), '') <> '' AND (SELECT p_texto FROM parcelas) IS NOT NULL
                            THEN ' - ' END,
                       (SELECT p_texto FROM parcelas)), '')
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FORMATA_CNPJ(p_texto TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE length(regexp_replace(p_texto, '[^0-9]', '', 'g'))
           WHEN 14 THEN regexp_replace(regexp_replace(p_texto, '[^0-9]', '', 'g'),
                                       '^(..)(...)(...)(....)(..)$', '\1.\2.\3/\4-\5')
           WHEN 11 THEN regexp_replace(regexp_replace(p_texto, '[^0-9]', '', 'g'),
                                       '^(...)(...)(...)(..)$', '\1.\2.\3-\4')
           ELSE trim(p_texto) END
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_VEN_PKG_ORDEM_VENDA_VALIDA_PRE_PAGTO_FATURAMENTO(p_ordem NUMERIC) RETURNS INTEGER
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN (SELECT P.VALIDA_PRE_PAGTO_FATURAMENTO FROM KOLVA_VEN.ORDEM_VENDA O
                      JOIN KOLVA_VEN.PARAMETRO_EXPORTACAO P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA
                     WHERE O.ID_ORDEM_VENDA = p_ordem) = 1 THEN 1 ELSE 0 END
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIS_PKG_CONTA_CONTABIL_POSSUI_FILHOS(p_conta NUMERIC) RETURNS INTEGER
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM KOLVA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = p_conta) THEN 1 ELSE 0 END
$$;

-- ---- Finances (the invoice's value, the balances of contracts and invoices)

-- The invoice's value in the order's currency: over its containers' product
-- lines, the line's quantity (the shipped weight cut to two decimals for weight
-- lines, the shipped units for the others, the ordered quantity when nothing
-- was shipped) times its value, rounded to cents per line; 0 without lines.
-- Null for an unknown invoice.
CREATE OR REPLACE FUNCTION KOLVA.KOLVA_VEN_PKG_INVOICE_VALOR_INVOICE(p_invoice NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = trunc(p_invoice)) THEN NULL ELSE
    coalesce((SELECT sum(round(coalesce(CP.VALOR, 0) *
                               coalesce(CASE WHEN CP.TIPO_UNIDADE = 'P' THEN trunc(CP.PESO_EXPEDIDO, 2) ELSE CP.QUANTIDADE_EXPEDIDO END,
                                        CP.QUANTIDADE, 0), 2))
                FROM KOLVA_VEN.CONTAINER_PRODUTO CP JOIN KOLVA_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER
               WHERE C.ID_INVOICE = trunc(p_invoice)), 0) END
$$;

-- What the invoice still has to bind leaving out one movement: with V its
-- value, A its advances, B its applications and P its commission percentage
-- (0 when "Sem Comissão"), (V - A) - (V - A) x P / 100 - B, rounded to cents.
-- Only movements dated before `dia_seguinte` count when it is given.
CREATE OR REPLACE FUNCTION KOLVA.KOLVA_SALDO_A_VINCULAR(p_invoice NUMERIC, p_movimento NUMERIC, p_dia_seguinte TIMESTAMP) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  WITH v AS (SELECT KOLVA.KOLVA_VEN_PKG_INVOICE_VALOR_INVOICE(p_invoice) AS p_valor),
  p AS (SELECT coalesce((SELECT CASE WHEN TIPO_COMISSAO = 'S' THEN 0 ELSE coalesce(PERCENTUAL_COMISSAO, 0) END
                           FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = trunc(p_invoice)), 0) AS percentual),
  m AS (SELECT coalesce(sum(CASE WHEN coalesce(ADIANTAMENTO, 0) = 1 THEN VALOR END), 0) AS adiantado,
               coalesce(sum(CASE WHEN coalesce(ADIANTAMENTO, 0) = 0 THEN VALOR END), 0) AS aplicado
          FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO
         WHERE ID_INVOICE = trunc(p_invoice) AND ID_MOVIMENTO_CONTRATO_CAMBIO <> coalesce(trunc(p_movimento), 0)
           AND (p_dia_seguinte IS NULL OR coalesce(DATA_MOVIMENTO, DATA_CRIACAO) < p_dia_seguinte))
  SELECT round((v.p_valor - m.adiantado) - (v.p_valor - m.adiantado) * p.percentual / 100 - m.aplicado, 2)
    FROM v, p, m
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_PKG_MOVIMENTO_CONTRATO_CAMBIO_RETORNA_SALDO_CONTRATO(p_movimento NUMERIC, p_contrato NUMERIC)
RETURNS NUMERIC LANGUAGE sql STABLE AS $$
  SELECT round(C.VALOR - coalesce((SELECT sum(CASE WHEN coalesce(M.VALOR_MOEDA_CONTRATO, 0) > 0 THEN M.VALOR_MOEDA_CONTRATO
                                                   ELSE M.VALOR END)
                                     FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M
                                    WHERE M.ID_CONTRATO_CAMBIO = trunc(p_contrato)
                                      AND M.ID_MOVIMENTO_CONTRATO_CAMBIO <> coalesce(trunc(p_movimento), 0)), 0), 2)
    FROM (SELECT coalesce(VALOR, 0) AS VALOR FROM KOLVA_FIN.CONTRATO_CAMBIO WHERE ID_CONTRATO_CAMBIO = trunc(p_contrato)) C
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_PKG_MOVIMENTO_CONTRATO_CAMBIO_RETORNA_SALDO_INVOICE_FINANC(
  p_movimento NUMERIC, p_invoice NUMERIC, p_ate TIMESTAMP) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT KOLVA.KOLVA_SALDO_A_VINCULAR(p_invoice, p_movimento, date_trunc('day', p_ate) + INTERVAL '1 day')
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_PKG_MOVIMENTO_CONTRATO_CAMBIO_RETORNA_SALDO_APLICACAO(p_invoice NUMERIC, p_movimento NUMERIC)
RETURNS NUMERIC LANGUAGE sql STABLE AS $$ SELECT KOLVA.KOLVA_SALDO_A_VINCULAR(p_invoice, p_movimento, NULL) $$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_PKG_RECEBIMENTO_FATURA_VALOR_RECEBIMENTO_MOEDA(p_recebimento NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT round(VALOR * coalesce(TAXA, 1), 2) FROM KOLVA_FIN.RECEBIMENTO_FATURA WHERE ID_RECEBIMENTO_FATURA = trunc(p_recebimento)
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_PKG_TITULO_PAGAR_VALOR_PAGO(p_titulo NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_titulo IS NULL THEN NULL ELSE
    round(coalesce((SELECT sum(VALOR_LIQUIDO) FROM KOLVA_FIN.TRANSACAO_TITULO_PAGAR
                     WHERE SEQUENCIAL_TITULO_PAGAR = trunc(p_titulo)), 0), 2) END
$$;

CREATE OR REPLACE FUNCTION KOLVA.KOLVA_FIN_PKG_TITULO_PAGAR_VALOR_ABERTO(p_titulo NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT round(round(T.VALOR * CASE WHEN T.CODIGO_INDICE IS NULL
                                          OR T.CODIGO_INDICE = (SELECT MOEDA_NACIONAL FROM KOLVA.CONFIG_KOLVA LIMIT 1) THEN 1
                                     ELSE coalesce(KOLVA.KOLVA_FIN_VALOR_INDICE(T.CODIGO_INDICE, LOCALTIMESTAMP(0)), 0) END, 2)
               - KOLVA.KOLVA_FIN_PKG_TITULO_PAGAR_VALOR_PAGO(p_titulo), 2)
    FROM KOLVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO = trunc(p_titulo)
$$;

-- An incoming note's cost on one account, shared evenly by the invoices the
-- note serves; null when the note does not serve the invoice.
CREATE OR REPLACE FUNCTION KOLVA.KOLVA_VEN_PKG_INVOICE_RATEIO_DESPESAS_INVOICE(p_invoice NUMERIC, p_conta NUMERIC, p_nota NUMERIC)
RETURNS NUMERIC LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM KOLVA_MAT.NOTA_ENTRADA_INVOICE
                                WHERE SEQUENCIAL_NOTA_ENTRADA = trunc(p_nota) AND ID_INVOICE = trunc(p_invoice)) THEN NULL ELSE
    round(trunc(coalesce((SELECT sum(VALOR) FROM KOLVA_MAT.NOTA_ENTRADA_CUSTO
                           WHERE SEQUENCIAL_NOTA_ENTRADA = trunc(p_nota) AND CODIGO_CONTA_CONTABIL = trunc(p_conta)), 0)
                / greatest(1, (SELECT count(*) FROM KOLVA_MAT.NOTA_ENTRADA_INVOICE WHERE SEQUENCIAL_NOTA_ENTRADA = trunc(p_nota))), 4), 2) END
$$;
