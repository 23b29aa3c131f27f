-- The tables the app reads and writes, their keys, counters and row policies, on a hosted
-- PostgreSQL 15 project. Twin of service/migrations/0001_initial.sql: the same tables, columns,
-- keys, defaults, indexes and triggers (a test keeps the two equal).
--
-- Accounts belong to the project's auth server (auth.users, auth.uid()); the local service's
-- auth_* tables have no twin here. Every statement can run again and changes nothing then.
--
-- Row policies say who may read and write which rows, as the local service's row rules do:
-- the owner's rows, rows marked public for anyone, and writes only with the caller's own id.
-- A table with row security on and no policy is closed to clients (the procedures and the
-- counting triggers reach it as the function's owner).

-- People --------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS public.profiles (
  id uuid PRIMARY KEY REFERENCES auth.users (id) ON DELETE CASCADE,
  username text UNIQUE,
  display_name text,
  is_profile_public boolean NOT NULL DEFAULT false,
  avatar_path text,
  include_anti_slop boolean,
  interviews_enabled boolean NOT NULL DEFAULT true,
  interviews_save_archive boolean NOT NULL DEFAULT true,
  interviews_allow_training boolean NOT NULL DEFAULT false,
  interviews_mcp_summaries boolean NOT NULL DEFAULT true,
  interviews_mcp_transcripts boolean NOT NULL DEFAULT false,
  mcp_connected_at timestamptz,
  mcp_last_tool_call_at timestamptz,
  has_used_ios boolean NOT NULL DEFAULT false,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS public.follows (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  follower_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  following_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT now(),
  UNIQUE (follower_id, following_id)
);
CREATE INDEX IF NOT EXISTS follows_following_id_idx ON public.follows (following_id);

CREATE TABLE IF NOT EXISTS public.notifications (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  recipient_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  actor_id uuid REFERENCES public.profiles (id) ON DELETE SET NULL,
  type text NOT NULL,
  sample_id uuid,
  collection_id uuid,
  metadata jsonb,
  is_read boolean NOT NULL DEFAULT false,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS notifications_recipient_id_idx ON public.notifications (recipient_id, created_at);

CREATE TABLE IF NOT EXISTS public.device_tokens (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  device_id text,
  platform text NOT NULL,
  token text,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS device_tokens_user_id_idx ON public.device_tokens (user_id);

-- The library ---------------------------------------------------------------------------

-- project_id names a local grouping that may reach the project after its designs: no key.
CREATE TABLE IF NOT EXISTS public.samples (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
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
  is_favorite boolean NOT NULL DEFAULT false,
  is_archived boolean NOT NULL DEFAULT false,
  is_public boolean NOT NULL DEFAULT false,
  screenshot_path text,
  color_hexes text[],
  saves_count integer NOT NULL DEFAULT 0,
  views_count integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS samples_user_id_idx ON public.samples (user_id, id);
CREATE INDEX IF NOT EXISTS samples_public_idx ON public.samples (is_public, created_at);

CREATE TABLE IF NOT EXISTS public.projects (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  name text NOT NULL,
  icon text,
  custom_categories_data text,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS projects_user_id_idx ON public.projects (user_id);

CREATE TABLE IF NOT EXISTS public.saves (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES public.samples (id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT now(),
  UNIQUE (user_id, sample_id)
);
CREATE INDEX IF NOT EXISTS saves_sample_id_idx ON public.saves (sample_id);

CREATE TABLE IF NOT EXISTS public.collections (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  name text NOT NULL,
  slug text,
  description text,
  cover_sample_id uuid REFERENCES public.samples (id) ON DELETE SET NULL,
  is_public boolean NOT NULL DEFAULT false,
  view_count integer NOT NULL DEFAULT 0,
  item_count integer NOT NULL DEFAULT 0,
  saves_count integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now(),
  last_activity_at timestamptz
);
CREATE INDEX IF NOT EXISTS collections_user_id_idx ON public.collections (user_id);

CREATE TABLE IF NOT EXISTS public.collection_items (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  collection_id uuid NOT NULL REFERENCES public.collections (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES public.samples (id) ON DELETE CASCADE,
  position integer,
  added_at timestamptz NOT NULL DEFAULT now(),
  UNIQUE (collection_id, sample_id)
);
CREATE INDEX IF NOT EXISTS collection_items_sample_id_idx ON public.collection_items (sample_id);

CREATE TABLE IF NOT EXISTS public.portfolio_projects (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  title text NOT NULL,
  description text,
  is_public boolean NOT NULL DEFAULT false,
  sort_order integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS portfolio_projects_user_id_idx ON public.portfolio_projects (user_id);

CREATE TABLE IF NOT EXISTS public.portfolio_items (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  project_id uuid NOT NULL REFERENCES public.portfolio_projects (id) ON DELETE CASCADE,
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  title text,
  description text,
  category_name text,
  image_path text,
  tokens_data jsonb,
  tags text[],
  is_public boolean NOT NULL DEFAULT false,
  sort_order integer NOT NULL DEFAULT 0,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS portfolio_items_user_id_idx ON public.portfolio_items (user_id);
CREATE INDEX IF NOT EXISTS portfolio_items_project_id_idx ON public.portfolio_items (project_id);

-- The profile and what feeds it -----------------------------------------------------------

CREATE TABLE IF NOT EXISTS public.vorla_profiles (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  profile_text text,
  generated_at timestamptz,
  sample_count_at_generation integer,
  is_stale boolean,
  structured jsonb,
  scoped_profiles_json jsonb,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS vorla_profiles_user_id_idx ON public.vorla_profiles (user_id);

CREATE TABLE IF NOT EXISTS public.vorla_profile_versions (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  profile_text text,
  structured jsonb,
  feedback_ids text[],
  generated_at timestamptz NOT NULL DEFAULT now(),
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS vorla_profile_versions_user_id_idx ON public.vorla_profile_versions (user_id, generated_at);

CREATE TABLE IF NOT EXISTS public.vorla_vectors (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL UNIQUE REFERENCES public.profiles (id) ON DELETE CASCADE,
  dimensions jsonb,
  confidence jsonb,
  total_ratings integer,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS public.mcp_design_feedback (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  statement text NOT NULL,
  scope text NOT NULL DEFAULT 'general',
  use_for_profile boolean NOT NULL DEFAULT true,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS mcp_design_feedback_user_id_idx ON public.mcp_design_feedback (user_id, created_at);

CREATE TABLE IF NOT EXISTS public.design_ratings (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  sample_id uuid REFERENCES public.samples (id) ON DELETE SET NULL,
  rating integer NOT NULL,
  session_id uuid,
  session_position integer,
  shown_at timestamptz,
  rated_at timestamptz NOT NULL DEFAULT now(),
  decision_ms integer,
  rater_vorla_snapshot jsonb,
  created_at timestamptz NOT NULL DEFAULT now(),
  UNIQUE (user_id, sample_id)
);
CREATE INDEX IF NOT EXISTS design_ratings_sample_id_idx ON public.design_ratings (sample_id);

CREATE TABLE IF NOT EXISTS public.vorla_feedback (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  sample_id uuid REFERENCES public.samples (id) ON DELETE SET NULL,
  rating integer,
  feedback_text text,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS vorla_feedback_user_id_idx ON public.vorla_feedback (user_id, created_at);

-- Notes, discussions and judgments ------------------------------------------------------

CREATE TABLE IF NOT EXISTS public.vorla_design_annotations (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES public.samples (id) ON DELETE CASCADE,
  body text NOT NULL,
  x double precision,
  y double precision,
  timestamp_ms integer,
  media_version text,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS vorla_design_annotations_user_id_idx ON public.vorla_design_annotations (user_id, sample_id);

CREATE TABLE IF NOT EXISTS public.comments (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  sample_id uuid NOT NULL REFERENCES public.samples (id) ON DELETE CASCADE,
  body text NOT NULL,
  timestamp_ms integer,
  end_timestamp_ms integer,
  media_version text,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS comments_sample_id_idx ON public.comments (sample_id, created_at);

CREATE TABLE IF NOT EXISTS public.sample_views (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  sample_id uuid NOT NULL REFERENCES public.samples (id) ON DELETE CASCADE,
  viewer_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS sample_views_sample_id_idx ON public.sample_views (sample_id);

CREATE TABLE IF NOT EXISTS public.vorla_interviews (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
  sample_id uuid REFERENCES public.samples (id) ON DELETE SET NULL,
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
  started_at timestamptz NOT NULL DEFAULT now(),
  completed_at timestamptz,
  summary_text text,
  judgment_insight text,
  verdict text,
  verdict_note text,
  duration_ms integer,
  coaching_line text,
  critique_tags text[],
  structured_critique jsonb,
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS vorla_interviews_user_id_idx ON public.vorla_interviews (user_id, started_at);

CREATE TABLE IF NOT EXISTS public.vorla_interview_turns (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  interview_id uuid NOT NULL REFERENCES public.vorla_interviews (id) ON DELETE CASCADE,
  user_id uuid NOT NULL REFERENCES public.profiles (id) ON DELETE CASCADE,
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
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS vorla_interview_turns_interview_id_idx ON public.vorla_interview_turns (interview_id);

-- An account's profile row, made with the account -----------------------------------------

-- The username asked for at sign-up (user metadata "username", trimmed and lower case, at most
-- 64 characters) when it is free; otherwise a temporary one the person changes later.
CREATE OR REPLACE FUNCTION public.profile_for_new_user() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  wanted text := lower(btrim(coalesce(NEW.raw_user_meta_data ->> 'username', ''), E' \t\n\r\f\v'));
BEGIN
  IF wanted = '' OR char_length(wanted) > 64 OR EXISTS (SELECT 1 FROM profiles WHERE username = wanted) THEN
    wanted := 'vorlar-' || left(replace(gen_random_uuid()::text, '-', ''), 12);
  END IF;
  INSERT INTO profiles (id, username) VALUES (NEW.id, wanted) ON CONFLICT (id) DO NOTHING;
  RETURN NEW;
END;
$$;
CREATE OR REPLACE TRIGGER users_profile_made AFTER INSERT ON auth.users
  FOR EACH ROW EXECUTE FUNCTION public.profile_for_new_user();

-- Counts the app reads, kept by the database itself ---------------------------------------
-- The counting functions run as their owner: a person who saves someone else's public design
-- may not update that design, yet its count changes.

CREATE OR REPLACE FUNCTION public.saves_count_up() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  UPDATE samples SET saves_count = saves_count + 1 WHERE id = NEW.sample_id;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER saves_count_up AFTER INSERT ON public.saves
  FOR EACH ROW EXECUTE FUNCTION public.saves_count_up();

CREATE OR REPLACE FUNCTION public.saves_count_down() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  UPDATE samples SET saves_count = greatest(saves_count - 1, 0) WHERE id = OLD.sample_id;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER saves_count_down AFTER DELETE ON public.saves
  FOR EACH ROW EXECUTE FUNCTION public.saves_count_down();

CREATE OR REPLACE FUNCTION public.views_count_up() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  UPDATE samples SET views_count = views_count + 1 WHERE id = NEW.sample_id;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER views_count_up AFTER INSERT ON public.sample_views
  FOR EACH ROW EXECUTE FUNCTION public.views_count_up();

-- A new item goes to the end of its collection unless the writer placed it.
CREATE OR REPLACE FUNCTION public.collection_items_place() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NEW.position IS NULL THEN
    NEW.position := (SELECT coalesce(max(position), -1) + 1 FROM collection_items
                      WHERE collection_id = NEW.collection_id AND id <> NEW.id);
  END IF;
  RETURN NEW;
END;
$$;
CREATE OR REPLACE TRIGGER collection_items_place BEFORE INSERT ON public.collection_items
  FOR EACH ROW EXECUTE FUNCTION public.collection_items_place();

CREATE OR REPLACE FUNCTION public.collection_items_added() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  UPDATE collections SET item_count = item_count + 1, last_activity_at = now(), updated_at = now()
   WHERE id = NEW.collection_id;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER collection_items_added AFTER INSERT ON public.collection_items
  FOR EACH ROW EXECUTE FUNCTION public.collection_items_added();

CREATE OR REPLACE FUNCTION public.collection_items_removed() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  UPDATE collections SET item_count = greatest(item_count - 1, 0), last_activity_at = now(), updated_at = now()
   WHERE id = OLD.collection_id;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER collection_items_removed AFTER DELETE ON public.collection_items
  FOR EACH ROW EXECUTE FUNCTION public.collection_items_removed();

-- A collection edited without a new updated_at gets one (the edit sheet sends none).
CREATE OR REPLACE FUNCTION public.collections_touched() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF NEW.updated_at IS NOT DISTINCT FROM OLD.updated_at AND NEW.item_count IS NOT DISTINCT FROM OLD.item_count THEN
    NEW.updated_at := now();
  END IF;
  RETURN NEW;
END;
$$;
CREATE OR REPLACE TRIGGER collections_touched BEFORE UPDATE ON public.collections
  FOR EACH ROW EXECUTE FUNCTION public.collections_touched();

-- Trigger functions are not procedures: clients never call them.
REVOKE EXECUTE ON FUNCTION public.profile_for_new_user(), public.saves_count_up(), public.saves_count_down(),
  public.views_count_up(), public.collection_items_place(), public.collection_items_added(),
  public.collection_items_removed(), public.collections_touched() FROM PUBLIC, anon, authenticated;

-- Who may read and write which rows -------------------------------------------------------

ALTER TABLE public.profiles ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.follows ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.notifications ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.device_tokens ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.samples ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.projects ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.saves ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.collections ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.collection_items ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.portfolio_projects ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.portfolio_items ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vorla_profiles ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vorla_profile_versions ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vorla_vectors ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.mcp_design_feedback ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.design_ratings ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vorla_feedback ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vorla_design_annotations ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.comments ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.sample_views ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vorla_interviews ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vorla_interview_turns ENABLE ROW LEVEL SECURITY;

-- An account's profile row is made with the account; its owner edits it. Public profiles are
-- readable by anyone.
DROP POLICY IF EXISTS profiles_read ON public.profiles;
CREATE POLICY profiles_read ON public.profiles FOR SELECT
  USING (id = auth.uid() OR is_profile_public);
DROP POLICY IF EXISTS profiles_update ON public.profiles;
CREATE POLICY profiles_update ON public.profiles FOR UPDATE
  USING (id = auth.uid()) WITH CHECK (id = auth.uid());

-- The owner's rows, and those marked public readable by anyone.
DROP POLICY IF EXISTS samples_read ON public.samples;
CREATE POLICY samples_read ON public.samples FOR SELECT USING (user_id = auth.uid() OR is_public);
DROP POLICY IF EXISTS samples_insert ON public.samples;
CREATE POLICY samples_insert ON public.samples FOR INSERT WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS samples_update ON public.samples;
CREATE POLICY samples_update ON public.samples FOR UPDATE USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS samples_delete ON public.samples;
CREATE POLICY samples_delete ON public.samples FOR DELETE USING (user_id = auth.uid());

DROP POLICY IF EXISTS collections_read ON public.collections;
CREATE POLICY collections_read ON public.collections FOR SELECT USING (user_id = auth.uid() OR is_public);
DROP POLICY IF EXISTS collections_insert ON public.collections;
CREATE POLICY collections_insert ON public.collections FOR INSERT WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS collections_update ON public.collections;
CREATE POLICY collections_update ON public.collections FOR UPDATE USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS collections_delete ON public.collections;
CREATE POLICY collections_delete ON public.collections FOR DELETE USING (user_id = auth.uid());

DROP POLICY IF EXISTS portfolio_projects_read ON public.portfolio_projects;
CREATE POLICY portfolio_projects_read ON public.portfolio_projects FOR SELECT USING (user_id = auth.uid() OR is_public);
DROP POLICY IF EXISTS portfolio_projects_insert ON public.portfolio_projects;
CREATE POLICY portfolio_projects_insert ON public.portfolio_projects FOR INSERT WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS portfolio_projects_update ON public.portfolio_projects;
CREATE POLICY portfolio_projects_update ON public.portfolio_projects FOR UPDATE
  USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS portfolio_projects_delete ON public.portfolio_projects;
CREATE POLICY portfolio_projects_delete ON public.portfolio_projects FOR DELETE USING (user_id = auth.uid());

-- Who saved a design shows to others when the saver's profile is public and the design is one
-- they may see.
DROP POLICY IF EXISTS saves_read ON public.saves;
CREATE POLICY saves_read ON public.saves FOR SELECT USING (
  user_id = auth.uid()
  OR (EXISTS (SELECT 1 FROM public.profiles p WHERE p.id = saves.user_id AND (p.id = auth.uid() OR p.is_profile_public))
      AND EXISTS (SELECT 1 FROM public.samples s WHERE s.id = saves.sample_id AND (s.user_id = auth.uid() OR s.is_public))));
DROP POLICY IF EXISTS saves_insert ON public.saves;
CREATE POLICY saves_insert ON public.saves FOR INSERT WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS saves_update ON public.saves;
CREATE POLICY saves_update ON public.saves FOR UPDATE USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS saves_delete ON public.saves;
CREATE POLICY saves_delete ON public.saves FOR DELETE USING (user_id = auth.uid());

-- Items belong to their collection: readable with it, changed by its owner.
DROP POLICY IF EXISTS collection_items_read ON public.collection_items;
CREATE POLICY collection_items_read ON public.collection_items FOR SELECT USING (
  EXISTS (SELECT 1 FROM public.collections c
           WHERE c.id = collection_items.collection_id AND (c.user_id = auth.uid() OR c.is_public)));
DROP POLICY IF EXISTS collection_items_insert ON public.collection_items;
CREATE POLICY collection_items_insert ON public.collection_items FOR INSERT WITH CHECK (
  EXISTS (SELECT 1 FROM public.collections c WHERE c.id = collection_items.collection_id AND c.user_id = auth.uid()));
DROP POLICY IF EXISTS collection_items_update ON public.collection_items;
CREATE POLICY collection_items_update ON public.collection_items FOR UPDATE
  USING (EXISTS (SELECT 1 FROM public.collections c WHERE c.id = collection_items.collection_id AND c.user_id = auth.uid()))
  WITH CHECK (EXISTS (SELECT 1 FROM public.collections c WHERE c.id = collection_items.collection_id AND c.user_id = auth.uid()));
DROP POLICY IF EXISTS collection_items_delete ON public.collection_items;
CREATE POLICY collection_items_delete ON public.collection_items FOR DELETE USING (
  EXISTS (SELECT 1 FROM public.collections c WHERE c.id = collection_items.collection_id AND c.user_id = auth.uid()));

-- A public item of a project the reader may see is readable; items are written into one's own
-- projects only.
DROP POLICY IF EXISTS portfolio_items_read ON public.portfolio_items;
CREATE POLICY portfolio_items_read ON public.portfolio_items FOR SELECT USING (
  user_id = auth.uid()
  OR (is_public AND EXISTS (SELECT 1 FROM public.portfolio_projects p
                             WHERE p.id = portfolio_items.project_id AND (p.user_id = auth.uid() OR p.is_public))));
DROP POLICY IF EXISTS portfolio_items_insert ON public.portfolio_items;
CREATE POLICY portfolio_items_insert ON public.portfolio_items FOR INSERT WITH CHECK (
  user_id = auth.uid()
  AND EXISTS (SELECT 1 FROM public.portfolio_projects p WHERE p.id = portfolio_items.project_id AND p.user_id = auth.uid()));
DROP POLICY IF EXISTS portfolio_items_update ON public.portfolio_items;
CREATE POLICY portfolio_items_update ON public.portfolio_items FOR UPDATE
  USING (user_id = auth.uid()
         AND EXISTS (SELECT 1 FROM public.portfolio_projects p WHERE p.id = portfolio_items.project_id AND p.user_id = auth.uid()))
  WITH CHECK (user_id = auth.uid()
              AND EXISTS (SELECT 1 FROM public.portfolio_projects p
                           WHERE p.id = portfolio_items.project_id AND p.user_id = auth.uid()));
DROP POLICY IF EXISTS portfolio_items_delete ON public.portfolio_items;
CREATE POLICY portfolio_items_delete ON public.portfolio_items FOR DELETE USING (user_id = auth.uid());

-- Private tables: one person's rows, seen and changed by that person only.
DO $$
DECLARE
  private_table text;
BEGIN
  FOREACH private_table IN ARRAY ARRAY['projects', 'design_ratings', 'vorla_profiles', 'vorla_profile_versions',
                                       'vorla_vectors', 'mcp_design_feedback', 'vorla_feedback',
                                       'vorla_design_annotations', 'vorla_interviews'] LOOP
    EXECUTE format('DROP POLICY IF EXISTS %I ON public.%I', private_table || '_own', private_table);
    EXECUTE format('CREATE POLICY %I ON public.%I FOR ALL USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid())',
                   private_table || '_own', private_table);
  END LOOP;
END;
$$;

-- A turn is written into one's own interview only.
DROP POLICY IF EXISTS vorla_interview_turns_read ON public.vorla_interview_turns;
CREATE POLICY vorla_interview_turns_read ON public.vorla_interview_turns FOR SELECT USING (user_id = auth.uid());
DROP POLICY IF EXISTS vorla_interview_turns_insert ON public.vorla_interview_turns;
CREATE POLICY vorla_interview_turns_insert ON public.vorla_interview_turns FOR INSERT WITH CHECK (
  user_id = auth.uid()
  AND EXISTS (SELECT 1 FROM public.vorla_interviews i
               WHERE i.id = vorla_interview_turns.interview_id AND i.user_id = auth.uid()));
DROP POLICY IF EXISTS vorla_interview_turns_update ON public.vorla_interview_turns;
CREATE POLICY vorla_interview_turns_update ON public.vorla_interview_turns FOR UPDATE
  USING (user_id = auth.uid()
         AND EXISTS (SELECT 1 FROM public.vorla_interviews i
                      WHERE i.id = vorla_interview_turns.interview_id AND i.user_id = auth.uid()))
  WITH CHECK (user_id = auth.uid()
              AND EXISTS (SELECT 1 FROM public.vorla_interviews i
                           WHERE i.id = vorla_interview_turns.interview_id AND i.user_id = auth.uid()));
DROP POLICY IF EXISTS vorla_interview_turns_delete ON public.vorla_interview_turns;
CREATE POLICY vorla_interview_turns_delete ON public.vorla_interview_turns FOR DELETE USING (user_id = auth.uid());

-- A design's discussion is read by whoever may see the design; comments are never edited.
DROP POLICY IF EXISTS comments_read ON public.comments;
CREATE POLICY comments_read ON public.comments FOR SELECT USING (
  user_id = auth.uid()
  OR EXISTS (SELECT 1 FROM public.samples s WHERE s.id = comments.sample_id AND (s.user_id = auth.uid() OR s.is_public)));
DROP POLICY IF EXISTS comments_insert ON public.comments;
CREATE POLICY comments_insert ON public.comments FOR INSERT WITH CHECK (user_id = auth.uid());
DROP POLICY IF EXISTS comments_delete ON public.comments;
CREATE POLICY comments_delete ON public.comments FOR DELETE USING (user_id = auth.uid());

-- A view is recorded by the viewer and seen by the viewer only.
DROP POLICY IF EXISTS sample_views_read ON public.sample_views;
CREATE POLICY sample_views_read ON public.sample_views FOR SELECT USING (viewer_id = auth.uid());
DROP POLICY IF EXISTS sample_views_insert ON public.sample_views;
CREATE POLICY sample_views_insert ON public.sample_views FOR INSERT WITH CHECK (viewer_id = auth.uid());

DROP POLICY IF EXISTS follows_read ON public.follows;
CREATE POLICY follows_read ON public.follows FOR SELECT USING (follower_id = auth.uid() OR following_id = auth.uid());
DROP POLICY IF EXISTS follows_insert ON public.follows;
CREATE POLICY follows_insert ON public.follows FOR INSERT WITH CHECK (follower_id = auth.uid());
DROP POLICY IF EXISTS follows_delete ON public.follows;
CREATE POLICY follows_delete ON public.follows FOR DELETE USING (follower_id = auth.uid());

-- Notifications are made by the project; their recipient reads, marks and removes them.
DROP POLICY IF EXISTS notifications_read ON public.notifications;
CREATE POLICY notifications_read ON public.notifications FOR SELECT USING (recipient_id = auth.uid());
DROP POLICY IF EXISTS notifications_update ON public.notifications;
CREATE POLICY notifications_update ON public.notifications FOR UPDATE
  USING (recipient_id = auth.uid()) WITH CHECK (recipient_id = auth.uid());
DROP POLICY IF EXISTS notifications_delete ON public.notifications;
CREATE POLICY notifications_delete ON public.notifications FOR DELETE USING (recipient_id = auth.uid());

-- Device registrations come in through the push endpoint, not as table writes.
DROP POLICY IF EXISTS device_tokens_read ON public.device_tokens;
CREATE POLICY device_tokens_read ON public.device_tokens FOR SELECT USING (user_id = auth.uid());
