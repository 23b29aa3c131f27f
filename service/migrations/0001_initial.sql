-- Accounts and the tables the app reads and writes.
--
-- Types are named as in Postgres; the service maps them onto SQLite: uuid is lower-case text,
-- boolean 0/1, timestamptz microseconds since the epoch, jsonb and text[] compact JSON text.
-- gen_random_uuid() and now() are the service's own SQL functions.
-- Deleting a parent row deletes what only it owns; designs that others point at through
-- ratings, interviews and feedback leave those rows in place with the reference cleared.

-- Accounts (never exposed as tables) ------------------------------------------------------

CREATE TABLE auth_users (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  email text NOT NULL UNIQUE,
  password_hash text NOT NULL,
  user_metadata jsonb NOT NULL DEFAULT '{}',
  app_metadata jsonb NOT NULL DEFAULT '{}',
  email_confirmed_at timestamptz,
  last_sign_in_at timestamptz,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);

CREATE TABLE auth_sessions (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES auth_users (id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT (now()),
  refreshed_at timestamptz
);
CREATE INDEX auth_sessions_user_id_idx ON auth_sessions (user_id);

-- Refresh tokens by their SHA-256; a used one stays, revoked, so that its reuse is noticed.
CREATE TABLE auth_refresh_tokens (
  token_hash text PRIMARY KEY,
  session_id uuid NOT NULL REFERENCES auth_sessions (id) ON DELETE CASCADE,
  revoked boolean NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX auth_refresh_tokens_session_id_idx ON auth_refresh_tokens (session_id);

-- Browser sign-ins in progress: the PKCE challenge, and once signed in, the code's SHA-256.
CREATE TABLE auth_flow_states (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  provider text NOT NULL,
  code_challenge text NOT NULL,
  code_challenge_method text NOT NULL,
  redirect_to text NOT NULL,
  user_id uuid REFERENCES auth_users (id) ON DELETE CASCADE,
  auth_code_hash text UNIQUE,
  auth_code_issued_at timestamptz,
  created_at timestamptz NOT NULL DEFAULT (now())
);

-- People --------------------------------------------------------------------------------

CREATE TABLE profiles (
  id uuid PRIMARY KEY REFERENCES auth_users (id) ON DELETE CASCADE,
  username text UNIQUE,
  display_name text,
  is_profile_public boolean NOT NULL DEFAULT 0,
  avatar_path text,
  include_anti_slop boolean,
  interviews_enabled boolean NOT NULL DEFAULT 1,
  interviews_save_archive boolean NOT NULL DEFAULT 1,
  interviews_allow_training boolean NOT NULL DEFAULT 0,
  interviews_mcp_summaries boolean NOT NULL DEFAULT 1,
  interviews_mcp_transcripts boolean NOT NULL DEFAULT 0,
  mcp_connected_at timestamptz,
  mcp_last_tool_call_at timestamptz,
  has_used_ios boolean NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);

CREATE TABLE follows (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  follower_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  following_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT (now()),
  UNIQUE (follower_id, following_id)
);
CREATE INDEX follows_following_id_idx ON follows (following_id);

CREATE TABLE notifications (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  recipient_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  actor_id uuid REFERENCES profiles (id) ON DELETE SET NULL,
  type text NOT NULL,
  sample_id uuid,
  collection_id uuid,
  metadata jsonb,
  is_read boolean NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX notifications_recipient_id_idx ON notifications (recipient_id, created_at);

CREATE TABLE device_tokens (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  device_id text,
  platform text NOT NULL,
  token text,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX device_tokens_user_id_idx ON device_tokens (user_id);

-- The library ---------------------------------------------------------------------------

-- project_id names a local grouping that may reach the service after its designs: no key.
CREATE TABLE samples (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  name text NOT NULL,
  category_name text NOT NULL,
  platform text,
  platform_confidence double precision,
  tokens_data jsonb,
  note text,
  tags_raw text,
  style_tags text[],
  source_url text,
  project_id uuid,
  is_favorite boolean NOT NULL DEFAULT 0,
  is_archived boolean NOT NULL DEFAULT 0,
  is_public boolean NOT NULL DEFAULT 0,
  screenshot_path text,
  color_hexes text[],
  saves_count integer NOT NULL DEFAULT 0,
  views_count integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX samples_user_id_idx ON samples (user_id, id);
CREATE INDEX samples_public_idx ON samples (is_public, created_at);

CREATE TABLE projects (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  name text NOT NULL,
  icon text,
  custom_categories_data text,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX projects_user_id_idx ON projects (user_id);

CREATE TABLE saves (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES samples (id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT (now()),
  UNIQUE (user_id, sample_id)
);
CREATE INDEX saves_sample_id_idx ON saves (sample_id);

CREATE TABLE collections (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  name text NOT NULL,
  slug text,
  description text,
  cover_sample_id uuid REFERENCES samples (id) ON DELETE SET NULL,
  is_public boolean NOT NULL DEFAULT 0,
  view_count integer NOT NULL DEFAULT 0,
  item_count integer NOT NULL DEFAULT 0,
  saves_count integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now()),
  last_activity_at timestamptz
);
CREATE INDEX collections_user_id_idx ON collections (user_id);

CREATE TABLE collection_items (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  collection_id uuid NOT NULL REFERENCES collections (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES samples (id) ON DELETE CASCADE,
  position integer,
  added_at timestamptz NOT NULL DEFAULT (now()),
  UNIQUE (collection_id, sample_id)
);
CREATE INDEX collection_items_sample_id_idx ON collection_items (sample_id);

CREATE TABLE portfolio_projects (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  title text NOT NULL,
  description text,
  is_public boolean NOT NULL DEFAULT 0,
  sort_order integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX portfolio_projects_user_id_idx ON portfolio_projects (user_id);

CREATE TABLE portfolio_items (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  project_id uuid NOT NULL REFERENCES portfolio_projects (id) ON DELETE CASCADE,
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  title text,
  description text,
  category_name text,
  image_path text,
  tokens_data jsonb,
  tags text[],
  is_public boolean NOT NULL DEFAULT 0,
  sort_order integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX portfolio_items_user_id_idx ON portfolio_items (user_id);
CREATE INDEX portfolio_items_project_id_idx ON portfolio_items (project_id);

-- The profile and what feeds it -----------------------------------------------------------

CREATE TABLE vorla_profiles (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  profile_text text,
  generated_at timestamptz,
  sample_count_at_generation integer,
  is_stale boolean,
  structured jsonb,
  scoped_profiles_json jsonb,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX vorla_profiles_user_id_idx ON vorla_profiles (user_id);

CREATE TABLE vorla_profile_versions (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  profile_text text,
  structured jsonb,
  feedback_ids text[],
  generated_at timestamptz NOT NULL DEFAULT (now()),
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX vorla_profile_versions_user_id_idx ON vorla_profile_versions (user_id, generated_at);

CREATE TABLE vorla_vectors (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL UNIQUE REFERENCES profiles (id) ON DELETE CASCADE,
  dimensions jsonb,
  confidence jsonb,
  total_ratings integer,
  created_at timestamptz NOT NULL DEFAULT (now()),
  updated_at timestamptz NOT NULL DEFAULT (now())
);

CREATE TABLE mcp_design_feedback (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  statement text NOT NULL,
  scope text NOT NULL DEFAULT 'general',
  use_for_profile boolean NOT NULL DEFAULT 1,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX mcp_design_feedback_user_id_idx ON mcp_design_feedback (user_id, created_at);

CREATE TABLE design_ratings (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  sample_id uuid REFERENCES samples (id) ON DELETE SET NULL,
  rating integer NOT NULL,
  session_id uuid,
  session_position integer,
  shown_at timestamptz,
  rated_at timestamptz NOT NULL DEFAULT (now()),
  decision_ms integer,
  rater_vorla_snapshot jsonb,
  created_at timestamptz NOT NULL DEFAULT (now()),
  UNIQUE (user_id, sample_id)
);
CREATE INDEX design_ratings_sample_id_idx ON design_ratings (sample_id);

CREATE TABLE vorla_feedback (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  sample_id uuid REFERENCES samples (id) ON DELETE SET NULL,
  rating integer,
  feedback_text text,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX vorla_feedback_user_id_idx ON vorla_feedback (user_id, created_at);

-- Notes, discussions and judgments ------------------------------------------------------

CREATE TABLE vorla_design_annotations (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES samples (id) ON DELETE CASCADE,
  body text NOT NULL,
  x double precision,
  y double precision,
  timestamp_ms integer,
  media_version text,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX vorla_design_annotations_user_id_idx ON vorla_design_annotations (user_id, sample_id);

CREATE TABLE comments (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES samples (id) ON DELETE CASCADE,
  body text NOT NULL,
  timestamp_ms integer,
  end_timestamp_ms integer,
  media_version text,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX comments_sample_id_idx ON comments (sample_id, created_at);

CREATE TABLE sample_views (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  sample_id uuid NOT NULL REFERENCES samples (id) ON DELETE CASCADE,
  viewer_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX sample_views_sample_id_idx ON sample_views (sample_id);

CREATE TABLE vorla_interviews (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  sample_id uuid REFERENCES samples (id) ON DELETE SET NULL,
  stimulus_id uuid,
  source text,
  mode text,
  client_platform text NOT NULL,
  schema_version integer,
  taxonomy_version integer,
  prompt_template_id text,
  prompt_template_version integer,
  app_version text,
  consent_snapshot jsonb,
  image_metadata jsonb,
  status text NOT NULL DEFAULT 'in_progress',
  started_at timestamptz NOT NULL DEFAULT (now()),
  completed_at timestamptz,
  summary_text text,
  judgment_insight text,
  verdict text,
  verdict_note text,
  duration_ms integer,
  coaching_line text,
  critique_tags text[],
  structured_critique jsonb,
  updated_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX vorla_interviews_user_id_idx ON vorla_interviews (user_id, started_at);

CREATE TABLE vorla_interview_turns (
  id uuid PRIMARY KEY DEFAULT (gen_random_uuid()),
  interview_id uuid NOT NULL REFERENCES vorla_interviews (id) ON DELETE CASCADE,
  user_id uuid NOT NULL REFERENCES profiles (id) ON DELETE CASCADE,
  turn_index integer NOT NULL,
  turn_role text NOT NULL,
  ai_prompt_text text NOT NULL,
  user_text text NOT NULL DEFAULT '',
  input_method text,
  user_started_at timestamptz,
  user_ended_at timestamptz,
  prompt_template_id text,
  prompt_template_version integer,
  evidence_regions jsonb,
  followup_model text,
  created_at timestamptz NOT NULL DEFAULT (now())
);
CREATE INDEX vorla_interview_turns_interview_id_idx ON vorla_interview_turns (interview_id);

-- Counts the app reads, kept by the database itself ---------------------------------------

CREATE TRIGGER saves_count_up AFTER INSERT ON saves BEGIN
  UPDATE samples SET saves_count = saves_count + 1 WHERE id = NEW.sample_id;
END;
CREATE TRIGGER saves_count_down AFTER DELETE ON saves BEGIN
  UPDATE samples SET saves_count = max(saves_count - 1, 0) WHERE id = OLD.sample_id;
END;

CREATE TRIGGER views_count_up AFTER INSERT ON sample_views BEGIN
  UPDATE samples SET views_count = views_count + 1 WHERE id = NEW.sample_id;
END;

-- A new item goes to the end of its collection unless the writer placed it.
CREATE TRIGGER collection_items_place AFTER INSERT ON collection_items WHEN NEW.position IS NULL BEGIN
  UPDATE collection_items
     SET position = (SELECT coalesce(max(position), -1) + 1 FROM collection_items
                      WHERE collection_id = NEW.collection_id AND id <> NEW.id)
   WHERE id = NEW.id;
END;
CREATE TRIGGER collection_items_added AFTER INSERT ON collection_items BEGIN
  UPDATE collections SET item_count = item_count + 1, last_activity_at = now(), updated_at = now()
   WHERE id = NEW.collection_id;
END;
CREATE TRIGGER collection_items_removed AFTER DELETE ON collection_items BEGIN
  UPDATE collections SET item_count = max(item_count - 1, 0), last_activity_at = now(), updated_at = now()
   WHERE id = OLD.collection_id;
END;

-- A collection edited without a new updated_at gets one (the edit sheet sends none).
CREATE TRIGGER collections_touched AFTER UPDATE ON collections
  WHEN NEW.updated_at IS OLD.updated_at AND NEW.item_count IS OLD.item_count BEGIN
  UPDATE collections SET updated_at = now() WHERE id = NEW.id;
END;
