-- Demo data: four branches (one inactive), three sale types, sales and return operations, and
-- about four months of orders up to today.

INSERT INTO FILIAIS VALUES ('01', 'Matriz - Centro', 'S');
INSERT INTO FILIAIS VALUES ('02', 'Filial Shopping Norte', 'S');
INSERT INTO FILIAIS VALUES ('03', 'Filial Rodoviária', 'S');
INSERT INTO FILIAIS VALUES ('04', 'Filial Antiga (fechada)', 'N');

INSERT INTO TIPOVENDA VALUES ('0001', 'Balcão');
INSERT INTO TIPOVENDA VALUES ('0002', 'Televendas');
INSERT INTO TIPOVENDA VALUES ('0003', 'Atacado');

INSERT INTO CDOPERC VALUES ('5102', 'Venda de mercadoria', 'S', 'N');
INSERT INTO CDOPERC VALUES ('5405', 'Venda com substituição tributária', 'S', 'N');
INSERT INTO CDOPERC VALUES ('1202', 'Devolução de venda', 'N', 'S');
INSERT INTO CDOPERC VALUES ('5910', 'Remessa em bonificação', 'N', 'N');
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE d DATE;
    DECLARE n INTEGER = 0;
    DECLARE b INTEGER;
    DECLARE k INTEGER;
    DECLARE total NUMERIC(15,2);
BEGIN
    d = DATEADD(-120 DAY TO CURRENT_DATE);
    WHILE (d <= CURRENT_DATE) DO
    BEGIN
        b = 1;
        WHILE (b <= 4) DO
        BEGIN
            k = 0;
            WHILE (k < 6 + MOD(EXTRACT(DAY FROM d) * b, 5)) DO
            BEGIN
                n = n + 1;
                total = ROUND(40 + RAND() * 1200, 2);
                INSERT INTO PEDIDOC (NUMPEDIDO, CODEMPRESA, DATAPEDIDO, DATAFATURA, TOTALPEDIDO,
                                     DESCONTOTROCA, FRETE, TIPOFRETE, CODOPER, FATURADO,
                                     CODTVENDA, TIPOPEDIDO)
                VALUES (:n, '0' || :b, :d,
                        IIF(MOD(:n, 9) = 0, NULL, DATEADD(MOD(:n, 3) DAY TO :d)),
                        :total,
                        IIF(MOD(:n, 6) = 0, ROUND(:total * 0.1, 2), NULL),
                        IIF(MOD(:n, 4) = 0, 25, 0),
                        IIF(MOD(:n, 4) = 0, '2', '1'),
                        CASE WHEN MOD(:n, 29) = 0 THEN '1202'
                             WHEN MOD(:n, 31) = 0 THEN '5910'
                             WHEN MOD(:n, 2) = 0 THEN '5405'
                             ELSE '5102' END,
                        CASE WHEN MOD(:n, 9) = 0 THEN 'N'
                             WHEN MOD(:n, 53) = 0 THEN 'X'
                             ELSE 'S' END,
                        '000' || (1 + MOD(:n, 3)),
                        CASE MOD(:n, 4) WHEN 0 THEN '51' WHEN 1 THEN '55' WHEN 2 THEN '56'
                                        ELSE '65' END);
                k = k + 1;
            END
            b = b + 1;
        END
        d = DATEADD(1 DAY TO d);
    END
END^
SET TERM ; ^
COMMIT;
