-- The stand-in functions convert as the session settings say; the date is an expression, so its type is given.
SELECT TO_DATE('25/03/2026') AS DATA_LIDA /* types: DATA_LIDA=DATE */,
       TO_CHAR(0.5, 'FM0D0') AS NUMERO_ESCRITO,
       NLS_SESSION_PARAMETER('NLS_DATE_FORMAT') AS FORMATO_DATA
