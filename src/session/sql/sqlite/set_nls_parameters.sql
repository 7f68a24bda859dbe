-- Procedure call as a function call.
SELECT SET_NLS_PARAMETERS()
