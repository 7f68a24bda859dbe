-- The table without schema prefix.
INSERT INTO CLAUSULA_IN ( CHAVE , 
DATA )
VALUES ( :CHAVE , :DADOS )
