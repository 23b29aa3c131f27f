-- Stored files, resumable uploads, video uploads and what the web API and the remote
-- procedures keep. None of these tables is served through /rest/v1.

-- Storage ------------------------------------------------------------------------------

-- One row per stored object; its bytes are the file <data>/storage/<bucket>/<name>.
CREATE TABLE storage_objects (
  id uuid NOT NULL UNIQUE DEFAULT (gen_random_uuid()),
  bucket text NOT NULL,
  name text NOT NULL,
  owner uuid REFERENCES auth_users (id) ON DELETE SET NULL,
  content_type text NOT NULL,
  size integer NOT NULL,
  cache_control text,
  etag text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now()),
  PRIMARY KEY (bucket, name)
);
CREATE INDEX storage_objects_owner_idx ON storage_objects (owner);

-- Resumable uploads: the bytes received so far are <data>/storage-uploads/<id>.part. An upload
-- is allowed either to a signed-in owner or to the holder of a signed upload token (its
-- SHA-256 only). A finished upload stays until it is old, so that a client whose last
-- answer was lost can still ask how far it got.
CREATE TABLE storage_uploads (
  id text PRIMARY KEY,
  bucket text NOT NULL,
  name text NOT NULL,
  owner uuid REFERENCES auth_users (id) ON DELETE CASCADE,
  signature_hash text,
  upload_length integer NOT NULL,
  upload_offset integer NOT NULL DEFAULT 0,
  content_type text NOT NULL,
  cache_control text,
  upsert boolean NOT NULL DEFAULT 0,
  completed_at timestamptz,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX storage_uploads_object_idx ON storage_uploads (bucket, name);

-- Video uploads through the web API ------------------------------------------------------

-- status: uploading → processing → ready | failed; analysis_status: null → analyzing →
-- ready | failed. The design row (samples.id = id) is written once the video is processed.
CREATE TABLE motion_sessions (
  id uuid PRIMARY KEY,
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  name text NOT NULL,
  source text,
  platform text,
  work_type text,
  destination text,
  is_public boolean NOT NULL DEFAULT 0,
  duration double precision,
  cover double precision,
  bytes integer NOT NULL,
  mime text NOT NULL,
  object_path text NOT NULL,
  upload_token_hash text NOT NULL,
  status text NOT NULL DEFAULT 'uploading',
  analysis_status text,
  version text,
  width integer,
  height integer,
  error text,
  error_code text,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX motion_sessions_user_id_idx ON motion_sessions (user_id);

-- Reminders ------------------------------------------------------------------------------

-- A computer's reminder settings, keyed by its device id; the device secret only as SHA-256.
-- The account and the push token are in device_tokens.
CREATE TABLE push_devices (
  device_id text PRIMARY KEY,
  device_secret_hash text NOT NULL,
  user_id uuid REFERENCES profiles (id) ON DELETE SET NULL,
  environment text,
  utc_offset_minutes integer,
  growth_enabled boolean NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);

-- Remote procedures ----------------------------------------------------------------------

CREATE TABLE platform_sessions (
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  platform text NOT NULL,
  session_count integer NOT NULL DEFAULT 0,
  first_seen_at timestamptz NOT NULL DEFAULT (now()),
  last_seen_at timestamptz NOT NULL DEFAULT (now()),
  PRIMARY KEY (user_id, platform)
);

-- Skill beacon tokens by their SHA-256; the token itself never reaches the service this way.
CREATE TABLE skill_beacon_tokens (
  token_hash text PRIMARY KEY,
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  token_prefix text NOT NULL,
  ping_count integer NOT NULL DEFAULT 0,
  last_ping_at timestamptz,
  last_ping_context text,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX skill_beacon_tokens_user_id_idx ON skill_beacon_tokens (user_id);

-- The AI tools that used a user's MCP connection, one row per client name.
CREATE TABLE mcp_connections (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  client_name text,
  created_at timestamptz NOT NULL DEFAULT (now()),
  last_used_at timestamptz
);
CREATE INDEX mcp_connections_user_id_idx ON mcp_connections (user_id);

CREATE TABLE friend_suggestion_dismissals (
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  hidden_user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  reason text,
  created_at timestamptz NOT NULL DEFAULT (now()),
  PRIMARY KEY (user_id, hidden_user_id)
);
