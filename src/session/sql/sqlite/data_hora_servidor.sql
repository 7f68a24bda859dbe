-- SYSDATE is a function; its result is an expression, so its type is given.
SELECT SYSDATE() "Data" /* types: Data=DATE */
