-- Tables without schema prefix; the package function as a function call.
SELECT CODIGO_EMPRESA FROM EMPRESA
 WHERE CODIGO_EMPRESA = PKG_VORTA_GET_EMPRESA()
