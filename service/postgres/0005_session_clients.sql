-- Which sign-in a session came from. Twin of service/migrations/0005_session_clients.sql, which
-- adds a column to the local service's own sessions table: on a hosted project the auth server
-- keeps sessions, so there is nothing to change here.
SELECT 1;
