-- The role is enabled by the host function; the password is checked there.
SELECT SET_ROLE('VORTA_USER', '%1')
