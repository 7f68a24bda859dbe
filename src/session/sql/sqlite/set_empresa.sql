-- Procedure call as a function call.
SELECT PKG_VORTA_SET_EMPRESA(:empresa)
