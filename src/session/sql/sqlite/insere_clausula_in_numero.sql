-- The table without schema prefix.
INSERT INTO CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
