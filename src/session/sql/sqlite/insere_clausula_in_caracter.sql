-- The table without schema prefix.
INSERT INTO CLAUSULA_IN ( CHAVE , 
CARACTER ) 
VALUES ( :CHAVE , :DADOS )
