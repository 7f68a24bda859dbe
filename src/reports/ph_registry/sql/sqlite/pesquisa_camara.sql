-- Tables without schema prefix; the alias gives the active flag Oracle's
-- upper-case name (SQLite's name for an unaliased column is not fixed); the
-- day/month/year literal goes through TO_DATE, as Oracle converts it
-- implicitly, because dates are stored as text.
SELECT 0 SEL,        C.CODIGO_CAMARA "Código",        C.DESCRICAO "Descrição" ,        C.ATIVO ATIVO                     FROM CAMARA C  WHERE  C.TIPO_CAMARA = 'C'   AND C.CODIGO_CAMARA NOT IN (SELECT NUMERO FROM CLAUSULA_IN C WHERE C.CHAVE = 1)    AND EXISTS (SELECT 1                   FROM ENDERECO_ALMOXARIFADO E                      ,ALMOXARIFADO A                 WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO                   AND A.CODIGO_EMPRESA = %1                  AND E.ID_CAMARA = C.ID_CAMARA)    AND EXISTS (SELECT 1                  FROM HISTORICO_ABERTURA_CAMARA H                WHERE H.ID_CAMARA   =  C.ID_CAMARA                   AND H.DATA_ABATE  =  TO_DATE(%2)) ORDER BY C.CODIGO_CAMARA ASC   
