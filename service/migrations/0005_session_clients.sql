-- Which sign-in a session came from: null for the app's own (/auth/v1), "mcp:<client digest>"
-- for a coding tool's (/oauth). Its refresh tokens renew through that route and client only.

ALTER TABLE auth_sessions ADD COLUMN client text;
