-- Stored files, video uploads, reminders and what the remote procedures keep, on a hosted
-- PostgreSQL 15 project. Twin of service/migrations/0002_storage_and_web.sql.
--
-- The project's storage server keeps objects and resumable uploads (storage.objects): the
-- local service's storage_objects and storage_uploads have no twin here. Its buckets and who
-- may read and write their objects are set up below instead.
--
-- The tables of this migration are never served to clients as tables: row security is on and
-- no policy opens them. The procedures below reach them as their owner, for the caller only.

-- Video uploads through the web API ------------------------------------------------------

-- status: uploading → processing → ready | failed; analysis_status: null → analyzing →
-- ready | failed. The design row (samples.id = id) is written once the video is processed.
CREATE TABLE IF NOT EXISTS public.motion_sessions (
  id uuid PRIMARY KEY,
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  name text NOT NULL,
  source text,
  platform text,
  work_type text,
  destination text,
  is_public boolean NOT NULL DEFAULT false,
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
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS motion_sessions_user_id_idx ON public.motion_sessions (user_id);

-- Reminders ------------------------------------------------------------------------------

-- A computer's reminder settings, keyed by its device id; the device secret only as SHA-256.
-- The account and the push token are in device_tokens.
CREATE TABLE IF NOT EXISTS public.push_devices (
  device_id text PRIMARY KEY,
  device_secret_hash text NOT NULL,
  user_id uuid REFERENCES public.profiles (id) ON DELETE SET NULL,
  environment text,
  utc_offset_minutes integer,
  growth_enabled boolean NOT NULL DEFAULT false,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);

-- Remote procedures ----------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS public.platform_sessions (
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  platform text NOT NULL,
  session_count integer NOT NULL DEFAULT 0,
  first_seen_at timestamptz NOT NULL DEFAULT now(),
  last_seen_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (user_id, platform)
);

-- Skill beacon tokens by their SHA-256; the token itself never reaches the project this way.
CREATE TABLE IF NOT EXISTS public.skill_beacon_tokens (
  token_hash text PRIMARY KEY,
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  token_prefix text NOT NULL,
  ping_count integer NOT NULL DEFAULT 0,
  last_ping_at timestamptz,
  last_ping_context text,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS skill_beacon_tokens_user_id_idx ON public.skill_beacon_tokens (user_id);

-- The AI tools that used a user's MCP connection, one row per client name.
CREATE TABLE IF NOT EXISTS public.mcp_connections (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  client_name text,
  created_at timestamptz NOT NULL DEFAULT now(),
  last_used_at timestamptz
);
CREATE INDEX IF NOT EXISTS mcp_connections_user_id_idx ON public.mcp_connections (user_id);

CREATE TABLE IF NOT EXISTS public.friend_suggestion_dismissals (
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  hidden_user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  reason text,
  created_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (user_id, hidden_user_id)
);

ALTER TABLE public.motion_sessions ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.push_devices ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.platform_sessions ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.skill_beacon_tokens ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.mcp_connections ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.friend_suggestion_dismissals ENABLE ROW LEVEL SECURITY;

-- Storage buckets and who may use them ----------------------------------------------------

-- Pictures a browser shows as pictures (no SVG, whose scripts would run on the project's
-- origin), up to 50 MiB; videos up to 1 GiB.
INSERT INTO storage.buckets (id, name, public, file_size_limit, allowed_mime_types) VALUES
  ('screenshots', 'screenshots', true, 52428800,
   ARRAY['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/heic', 'image/heif', 'image/avif']),
  ('avatars', 'avatars', true, 52428800,
   ARRAY['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/heic', 'image/heif', 'image/avif']),
  ('portfolio', 'portfolio', true, 52428800,
   ARRAY['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/heic', 'image/heif', 'image/avif']),
  ('motion-originals', 'motion-originals', false, 1073741824,
   ARRAY['video/quicktime', 'video/mp4', 'video/webm', 'video/x-m4v'])
ON CONFLICT (id) DO NOTHING;

-- Objects live under a folder named after their owner's id ("<user id>/<name>"). Everyone
-- reads the public buckets; a private object is read by the owner of its folder only; each
-- person writes, replaces and removes objects in their own folder only.
DROP POLICY IF EXISTS vorla_public_objects_read ON storage.objects;
CREATE POLICY vorla_public_objects_read ON storage.objects FOR SELECT
  USING (bucket_id IN ('screenshots', 'avatars', 'portfolio'));
DROP POLICY IF EXISTS vorla_private_objects_read ON storage.objects;
CREATE POLICY vorla_private_objects_read ON storage.objects FOR SELECT
  USING (bucket_id = 'motion-originals' AND lower((storage.foldername(name))[1]) = auth.uid()::text);
DROP POLICY IF EXISTS vorla_own_objects_insert ON storage.objects;
CREATE POLICY vorla_own_objects_insert ON storage.objects FOR INSERT
  WITH CHECK (bucket_id IN ('screenshots', 'avatars', 'portfolio', 'motion-originals')
              AND lower((storage.foldername(name))[1]) = auth.uid()::text);
DROP POLICY IF EXISTS vorla_own_objects_update ON storage.objects;
CREATE POLICY vorla_own_objects_update ON storage.objects FOR UPDATE
  USING (bucket_id IN ('screenshots', 'avatars', 'portfolio', 'motion-originals')
         AND lower((storage.foldername(name))[1]) = auth.uid()::text)
  WITH CHECK (bucket_id IN ('screenshots', 'avatars', 'portfolio', 'motion-originals')
              AND lower((storage.foldername(name))[1]) = auth.uid()::text);
DROP POLICY IF EXISTS vorla_own_objects_delete ON storage.objects;
CREATE POLICY vorla_own_objects_delete ON storage.objects FOR DELETE
  USING (bucket_id IN ('screenshots', 'avatars', 'portfolio', 'motion-originals')
         AND lower((storage.foldername(name))[1]) = auth.uid()::text);

-- Remote procedures (/rest/v1/rpc/<name>) --------------------------------------------------
-- The argument names and result columns are those the local service answers. A bad argument
-- gets the same error code and text there and here.

-- "<name> must be between <min> and <max>." (22023) for a number outside its range.
CREATE OR REPLACE FUNCTION public.vorla_check_range(name text, value bigint, low bigint, high bigint) RETURNS void
LANGUAGE plpgsql IMMUTABLE SET search_path = public, pg_temp AS $$
BEGIN
  IF value IS NOT NULL AND (value < low OR value > high) THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('%s must be between %s and %s.', name, low, high);
  END IF;
END;
$$;

-- "value too long for argument <name>" (22001) for text over its length.
CREATE OR REPLACE FUNCTION public.vorla_check_length(name text, value text, high integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE SET search_path = public, pg_temp AS $$
BEGIN
  IF char_length(value) > high THEN
    RAISE EXCEPTION USING ERRCODE = '22001', MESSAGE = format('value too long for argument %s', name);
  END IF;
END;
$$;

-- Public, unarchived designs of people other than `viewer`, as the discover feeds show them:
-- the design, its author and, for a processed video, its motion; popularity is saves and
-- ratings together.
CREATE OR REPLACE FUNCTION public.vorla_discover_rows(viewer uuid)
RETURNS TABLE (id uuid, name text, category_name text, screenshot_path text, saves_count integer,
               author_username text, author_display_name text, author_avatar_path text, motion jsonb,
               popularity bigint, created_at timestamptz)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT s.id, s.name, s.category_name, s.screenshot_path, s.saves_count,
         p.username, p.display_name, p.avatar_path,
         CASE WHEN m.id IS NULL THEN NULL ELSE jsonb_build_object(
           'width', m.width, 'height', m.height, 'version', m.version,
           'poster_url', '/api/motion/' || s.id || '/media?kind=poster',
           'playback_url', '/api/motion/' || s.id || '/media?kind=preview',
           'duration_ms', round(m.duration * 1000)::bigint) END,
         s.saves_count + (SELECT count(*) FROM design_ratings r WHERE r.sample_id = s.id),
         s.created_at
    FROM samples s JOIN profiles p ON p.id = s.user_id
    LEFT JOIN motion_sessions m ON m.id = s.id AND m.status = 'ready'
   WHERE s.is_public AND NOT s.is_archived AND (viewer IS NULL OR s.user_id <> viewer)
$$;

-- "get_for_you_feed_v2": [{"sample": design}], newest first, the more saved and rated first
-- among designs of the same moment. The refresh token only asks for a fresh shuffle; this
-- order is stable.
CREATE OR REPLACE FUNCTION public.get_for_you_feed_v2(result_limit integer DEFAULT 30, result_offset bigint DEFAULT 0,
                                                      refresh_token bigint DEFAULT 0)
RETURNS TABLE (sample jsonb)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM vorla_check_range('refresh_token', refresh_token, 0, 1099511627776);
  PERFORM vorla_check_range('result_limit', result_limit, 0, 100);
  PERFORM vorla_check_range('result_offset', result_offset, 0, 1099511627776);
  RETURN QUERY
    SELECT jsonb_build_object('id', d.id, 'name', d.name, 'category_name', d.category_name,
                              'screenshot_path', d.screenshot_path, 'saves_count', d.saves_count,
                              'author_username', d.author_username, 'author_display_name', d.author_display_name,
                              'author_avatar_path', d.author_avatar_path, 'motion', d.motion)
      FROM vorla_discover_rows(auth.uid()) d
     ORDER BY d.created_at DESC, d.popularity DESC, d.id
     LIMIT coalesce(result_limit, 30) OFFSET coalesce(result_offset, 0);
END;
$$;

-- "get_trending_samples": designs, the most saved and rated first, newest first among equals.
CREATE OR REPLACE FUNCTION public.get_trending_samples(result_limit integer DEFAULT 30, result_offset bigint DEFAULT 0)
RETURNS TABLE (id uuid, name text, category_name text, screenshot_path text, saves_count integer,
               author_username text, author_display_name text, author_avatar_path text, motion jsonb)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
BEGIN
  PERFORM vorla_check_range('result_limit', result_limit, 0, 100);
  PERFORM vorla_check_range('result_offset', result_offset, 0, 1099511627776);
  RETURN QUERY
    SELECT d.id, d.name, d.category_name, d.screenshot_path, d.saves_count, d.author_username,
           d.author_display_name, d.author_avatar_path, d.motion
      FROM vorla_discover_rows(auth.uid()) d
     ORDER BY d.popularity DESC, d.created_at DESC, d.id
     LIMIT coalesce(result_limit, 30) OFFSET coalesce(result_offset, 0);
END;
$$;

-- "record_platform_session": counts a session of the app on that platform.
CREATE OR REPLACE FUNCTION public.record_platform_session(p_platform text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM vorla_check_length('p_platform', p_platform, 40);
  IF coalesce(p_platform, '') = '' THEN
    RAISE EXCEPTION USING ERRCODE = '23502',
      MESSAGE = 'null value in column "platform" of relation "platform_sessions" violates not-null constraint';
  END IF;
  INSERT INTO platform_sessions AS s (user_id, platform, session_count, first_seen_at, last_seen_at)
  VALUES (auth.uid(), p_platform, 1, now(), now())
  ON CONFLICT (user_id, platform) DO UPDATE SET session_count = s.session_count + 1, last_seen_at = excluded.last_seen_at;
END;
$$;

-- "mcp_my_connection_status" and "mcp_my_connections": the AI tools that used the caller's MCP
-- connection, most recently used first.
CREATE OR REPLACE FUNCTION public.mcp_my_connections() RETURNS TABLE (client_name text, last_used_at timestamptz)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT c.client_name, c.last_used_at FROM mcp_connections c WHERE c.user_id = auth.uid()
   ORDER BY c.last_used_at IS NULL, c.last_used_at DESC, c.created_at DESC
$$;
CREATE OR REPLACE FUNCTION public.mcp_my_connection_status() RETURNS TABLE (client_name text, last_used_at timestamptz)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT c.client_name, c.last_used_at FROM mcp_my_connections() c
$$;

-- "register_skill_beacon_token": records the SHA-256 of the caller's skill beacon token, so that
-- pings carrying the token count for the account. A hash already held by another account stays
-- with it.
CREATE OR REPLACE FUNCTION public.register_skill_beacon_token(p_token_hash text, p_token_prefix text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  holder uuid;
BEGIN
  PERFORM vorla_check_length('p_token_hash', p_token_hash, 64);
  PERFORM vorla_check_length('p_token_prefix', p_token_prefix, 16);
  IF p_token_hash IS NULL OR p_token_hash !~ '^[0-9a-f]{64}$' OR p_token_prefix IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'invalid skill beacon token';
  END IF;
  SELECT t.user_id INTO holder FROM skill_beacon_tokens t WHERE t.token_hash = p_token_hash;
  IF FOUND THEN
    IF holder IS DISTINCT FROM auth.uid() THEN
      RAISE EXCEPTION USING ERRCODE = '23505',
        MESSAGE = 'duplicate key value violates unique constraint "skill_beacon_tokens_pkey"';
    END IF;
    RETURN;
  END IF;
  INSERT INTO skill_beacon_tokens (token_hash, user_id, token_prefix, created_at)
  VALUES (p_token_hash, auth.uid(), p_token_prefix, now());
END;
$$;

-- "fetch_comments": the newest comments of a design the caller may see, oldest first, each with
-- its author when the author's profile is one the caller may see. Runs as the caller, so the
-- row policies of comments, samples and profiles decide what shows.
CREATE OR REPLACE FUNCTION public.fetch_comments(p_sample_id uuid, result_limit integer DEFAULT 50,
                                                 result_offset bigint DEFAULT 0)
RETURNS TABLE (id uuid, user_id uuid, body text, created_at timestamptz, author jsonb)
LANGUAGE plpgsql STABLE SECURITY INVOKER SET search_path = public, pg_temp AS $$
#variable_conflict use_column
BEGIN
  -- The checks of vorla_check_range, written out: the helper is not the caller's to run.
  IF result_limit < 0 OR result_limit > 200 THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'result_limit must be between 0 and 200.';
  END IF;
  IF result_offset < 0 OR result_offset > 1099511627776 THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'result_offset must be between 0 and 1099511627776.';
  END IF;
  RETURN QUERY
    SELECT page.id, page.user_id, page.body, page.created_at, page.author FROM (
      SELECT c.id, c.user_id, c.body, c.created_at,
             CASE WHEN a.id IS NULL THEN NULL ELSE jsonb_build_object(
               'id', a.id, 'username', a.username, 'display_name', a.display_name, 'avatar_path', a.avatar_path) END
               AS author
        FROM comments c JOIN samples s ON s.id = c.sample_id
        LEFT JOIN profiles a ON a.id = c.user_id
       WHERE c.sample_id = p_sample_id
       ORDER BY c.created_at DESC, c.id DESC
       LIMIT coalesce(result_limit, 50) OFFSET coalesce(result_offset, 0)) page
     ORDER BY page.created_at, page.id;
END;
$$;

-- "get_follow_suggestions": public profiles the caller neither follows nor hid, most-followed
-- first; "mutual_follow" when someone the caller follows follows them.
CREATE OR REPLACE FUNCTION public.get_follow_suggestions(result_limit integer DEFAULT 40)
RETURNS TABLE (profile jsonb, reason text, reason_code text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM vorla_check_range('result_limit', result_limit, 0, 100);
  RETURN QUERY
    SELECT jsonb_build_object('id', c.id, 'username', c.username, 'display_name', c.display_name,
                              'avatar_path', c.avatar_path),
           CASE WHEN c.mutual THEN 'Followed by people you follow' END,
           CASE WHEN c.mutual THEN 'mutual_follow' ELSE 'vorla' END
      FROM (SELECT p.id, p.username, p.display_name, p.avatar_path, p.created_at,
                   EXISTS (SELECT 1 FROM follows a JOIN follows b ON b.follower_id = a.following_id
                            WHERE a.follower_id = auth.uid() AND b.following_id = p.id) AS mutual,
                   (SELECT count(*) FROM follows f WHERE f.following_id = p.id) AS followers
              FROM profiles p
             WHERE p.is_profile_public AND p.id <> auth.uid()
               AND NOT EXISTS (SELECT 1 FROM follows f WHERE f.following_id = p.id AND f.follower_id = auth.uid())
               AND NOT EXISTS (SELECT 1 FROM friend_suggestion_dismissals d
                                WHERE d.hidden_user_id = p.id AND d.user_id = auth.uid())) c
     ORDER BY c.followers DESC, c.mutual DESC, c.created_at DESC, c.id
     LIMIT coalesce(result_limit, 40);
END;
$$;

-- "dismiss_friend_suggestion": hides a person from the caller's suggestions. A person the caller
-- may not see gets the answer of one that does not exist.
CREATE OR REPLACE FUNCTION public.dismiss_friend_suggestion(p_hidden_user_id uuid, p_reason text DEFAULT NULL) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM vorla_check_length('p_reason', p_reason, 200);
  IF NOT EXISTS (SELECT 1 FROM profiles p WHERE p.id = p_hidden_user_id AND (p.id = auth.uid() OR p.is_profile_public)) THEN
    RAISE EXCEPTION USING ERRCODE = '23503',
      MESSAGE = 'insert or update on table "friend_suggestion_dismissals" violates foreign key constraint '
                '"friend_suggestion_dismissals_hidden_user_id_fkey"';
  END IF;
  INSERT INTO friend_suggestion_dismissals (user_id, hidden_user_id, reason, created_at)
  VALUES (auth.uid(), p_hidden_user_id, p_reason, now())
  ON CONFLICT (user_id, hidden_user_id) DO UPDATE SET reason = excluded.reason;
END;
$$;

-- Helpers are not procedures; the procedures about the caller's own account refuse the
-- anonymous key ("permission denied for function …", 42501).
REVOKE EXECUTE ON FUNCTION public.vorla_check_range(text, bigint, bigint, bigint), public.vorla_check_length(text, text, integer),
  public.vorla_discover_rows(uuid) FROM PUBLIC, anon, authenticated;
REVOKE EXECUTE ON FUNCTION public.record_platform_session(text), public.mcp_my_connections(),
  public.mcp_my_connection_status(), public.register_skill_beacon_token(text, text),
  public.get_follow_suggestions(integer), public.dismiss_friend_suggestion(uuid, text) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.record_platform_session(text), public.mcp_my_connections(),
  public.mcp_my_connection_status(), public.register_skill_beacon_token(text, text),
  public.get_follow_suggestions(integer), public.dismiss_friend_suggestion(uuid, text) TO authenticated;
GRANT EXECUTE ON FUNCTION public.get_for_you_feed_v2(integer, bigint, bigint), public.get_trending_samples(integer, bigint),
  public.fetch_comments(uuid, integer, bigint) TO anon, authenticated;
