-- Benchmark data for bench/gen-erp-db (which replaces @ORDERS@ by the number of orders).
-- Reproducible: the same count on the same day gives the same rows. Orders go in by date, as
-- the ERP writes them, over the 730 days ending today.

INSERT INTO FILIAIS VALUES ('01', 'Matriz - Centro', 'S');
INSERT INTO FILIAIS VALUES ('02', 'Filial Shopping Norte', 'S');
INSERT INTO FILIAIS VALUES ('03', 'Filial Rodoviária', 'S');
INSERT INTO FILIAIS VALUES ('04', 'Filial Avenida Brasil', 'S');
INSERT INTO FILIAIS VALUES ('05', 'Filial Shopping Sul', 'S');
INSERT INTO FILIAIS VALUES ('06', 'Filial Jardim América', 'S');
INSERT INTO FILIAIS VALUES ('07', 'Filial Vila Nova', 'S');
INSERT INTO FILIAIS VALUES ('08', 'Filial Aeroporto', 'S');
INSERT INTO FILIAIS VALUES ('09', 'Filial Centro Histórico', 'S');
INSERT INTO FILIAIS VALUES ('10', 'Filial Distrito Industrial', 'S');
INSERT INTO FILIAIS VALUES ('11', 'Filial Praia', 'S');
INSERT INTO FILIAIS VALUES ('12', 'Filial Universitária', 'S');
INSERT INTO FILIAIS VALUES ('13', 'Filial São José', 'S');
INSERT INTO FILIAIS VALUES ('14', 'Filial Boa Vista', 'S');
INSERT INTO FILIAIS VALUES ('15', 'Filial Estação', 'S');
INSERT INTO FILIAIS VALUES ('16', 'Filial Mercado Municipal', 'S');
INSERT INTO FILIAIS VALUES ('17', 'Filial Parque das Águas', 'S');
INSERT INTO FILIAIS VALUES ('18', 'Filial Atacado', 'S');
INSERT INTO FILIAIS VALUES ('19', 'Filial Galeria (fechada)', 'N');
INSERT INTO FILIAIS VALUES ('20', 'Filial Antiga (fechada)', 'N');

INSERT INTO TIPOVENDA VALUES ('0001', 'Balcão');
INSERT INTO TIPOVENDA VALUES ('0002', 'Televendas');
INSERT INTO TIPOVENDA VALUES ('0003', 'Atacado');
INSERT INTO TIPOVENDA VALUES ('0004', 'Loja virtual');
INSERT INTO TIPOVENDA VALUES ('0005', 'Representante');

INSERT INTO CDOPERC VALUES ('5102', 'Venda de mercadoria', 'S', 'N');
INSERT INTO CDOPERC VALUES ('5405', 'Venda com substituição tributária', 'S', 'N');
INSERT INTO CDOPERC VALUES ('6102', 'Venda para outro estado', 'S', 'N');
INSERT INTO CDOPERC VALUES ('6108', 'Venda a não contribuinte de outro estado', 'S', 'N');
INSERT INTO CDOPERC VALUES ('1202', 'Devolução de venda', 'N', 'S');
INSERT INTO CDOPERC VALUES ('2202', 'Devolução de venda de outro estado', 'N', 'S');
INSERT INTO CDOPERC VALUES ('5910', 'Remessa em bonificação', 'N', 'N');
INSERT INTO CDOPERC VALUES ('5949', 'Outra saída não especificada', 'N', 'N');
INSERT INTO CDOPERC VALUES ('5152', 'Transferência entre filiais', 'N', 'N');
INSERT INTO CDOPERC VALUES ('5915', 'Remessa para conserto', 'N', 'N');
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE n INTEGER = @ORDERS@;
    DECLARE i INTEGER = 0;
    DECLARE hoje DATE;
    DECLARE inicio DATE;
    DECLARE fecha19 DATE; -- the two closed branches sold until these days
    DECLARE fecha20 DATE;
    DECLARE d DATE;
    DECLARE x BIGINT = 2463534242; -- xorshift32 state
    DECLARE a BIGINT;
    DECLARE b BIGINT;
    DECLARE c BIGINT;
    DECLARE k INTEGER;
    DECLARE p INTEGER;
    DECLARE m INTEGER;
    DECLARE empresa CHAR(2);
    DECLARE codoper VARCHAR(10);
    DECLARE tipopedido CHAR(2);
    DECLARE faturado CHAR(1);
    DECLARE datafatura DATE;
    DECLARE total NUMERIC(15,2);
    DECLARE troca NUMERIC(15,2);
    DECLARE frete NUMERIC(15,2);
    DECLARE tipofrete CHAR(1);
    DECLARE codtvenda CHAR(4);
BEGIN
    hoje = CURRENT_DATE;
    inicio = DATEADD(-729 DAY TO hoje);
    fecha19 = DATEADD(-180 DAY TO hoje);
    fecha20 = DATEADD(-365 DAY TO hoje);
    WHILE (i < n) DO
    BEGIN
        d = DATEADD(CAST((CAST(i AS BIGINT) * 730) / n AS INTEGER) DAY TO inicio);

        x = BIN_XOR(x, BIN_AND(BIN_SHL(x, 13), 4294967295));
        x = BIN_XOR(x, BIN_SHR(x, 17));
        x = BIN_XOR(x, BIN_AND(BIN_SHL(x, 5), 4294967295));
        a = x;
        x = BIN_XOR(x, BIN_AND(BIN_SHL(x, 13), 4294967295));
        x = BIN_XOR(x, BIN_SHR(x, 17));
        x = BIN_XOR(x, BIN_AND(BIN_SHL(x, 5), 4294967295));
        b = x;
        x = BIN_XOR(x, BIN_AND(BIN_SHL(x, 13), 4294967295));
        x = BIN_XOR(x, BIN_SHR(x, 17));
        x = BIN_XOR(x, BIN_AND(BIN_SHL(x, 5), 4294967295));
        c = x;

        -- Branch: the first four sell twice as much; the closed ones only before closing.
        k = MOD(a, 24);
        IF (k >= 20) THEN k = k - 20;
        IF ((k = 18 AND d > fecha19) OR (k = 19 AND d > fecha20)) THEN k = MOD(a / 24, 18);
        empresa = LPAD(k + 1, 2, '0');

        -- Operation: 90% sales, 4.5% returns, the rest bonuses, transfers and other moves.
        p = MOD(a / 24, 1000);
        codoper = CASE WHEN p < 500 THEN '5102' WHEN p < 800 THEN '5405'
                       WHEN p < 870 THEN '6102' WHEN p < 900 THEN '6108'
                       WHEN p < 930 THEN '1202' WHEN p < 945 THEN '2202'
                       WHEN p < 965 THEN '5910' WHEN p < 980 THEN '5949'
                       WHEN p < 990 THEN '5152' ELSE '5915' END;

        p = MOD(a / 24000, 100);
        tipopedido = CASE WHEN p < 35 THEN '51' WHEN p < 75 THEN '55'
                          WHEN p < 92 THEN '56' ELSE '65' END;

        -- Invoiced, not yet invoiced (more of them in the last month), cancelled, or never set.
        p = MOD(a / 2400000, 100);
        faturado = CASE WHEN p < 4 THEN NULL WHEN p < 8 THEN 'X'
                        WHEN p < IIF(d > DATEADD(-30 DAY TO hoje), 35, 20) THEN 'N'
                        ELSE 'S' END;
        datafatura = NULL;
        IF (faturado IN ('S', 'X')) THEN
        BEGIN
            datafatura = DATEADD(MOD(c, 4) DAY TO d);
            IF (datafatura > hoje) THEN datafatura = hoje;
        END

        -- Amounts: many small orders, few large ones.
        m = MOD(b, 1000);
        total = 20 + m * m / 300 + MOD(b / 1000, 100) / 100.00;
        p = MOD(b / 100000, 100);
        troca = CASE WHEN p < 88 THEN NULL WHEN p < 91 THEN 0
                     ELSE ROUND(total * (5 + MOD(b / 1000, 20)) / 100, 2) END;
        p = MOD(b / 10000000, 10);
        IF (p < 6) THEN
        BEGIN
            tipofrete = '1';
            frete = 0;
        END
        ELSE IF (p < 9) THEN
        BEGIN
            tipofrete = '2';
            frete = 15 + MOD(b / 1000, 120) + MOD(b, 100) / 100.00;
        END
        ELSE
        BEGIN
            tipofrete = '1';
            frete = 25;
        END

        p = MOD(c / 4, 100);
        codtvenda = CASE WHEN p < 55 THEN '0001' WHEN p < 75 THEN '0002'
                         WHEN p < 87 THEN '0003' WHEN p < 95 THEN '0004' ELSE '0005' END;

        i = i + 1;
        INSERT INTO PEDIDOC (NUMPEDIDO, CODEMPRESA, DATAPEDIDO, DATAFATURA, TOTALPEDIDO,
                             DESCONTOTROCA, FRETE, TIPOFRETE, CODOPER, FATURADO, CODTVENDA,
                             TIPOPEDIDO)
        VALUES (:i, :empresa, :d, :datafatura, :total, :troca, :frete, :tipofrete, :codoper,
                :faturado, :codtvenda, :tipopedido);
    END
END^
SET TERM ; ^
COMMIT;
