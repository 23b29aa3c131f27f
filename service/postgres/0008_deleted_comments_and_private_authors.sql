-- Twin of service/migrations/0008_deleted_comments_and_private_authors.sql. A comment's
-- notification names the comment, and goes when the comment goes: the words of a deleted
-- comment do not stay in the design owner's inbox. The discover lists name a design's author
-- only while the author's profile is public.

CREATE OR REPLACE FUNCTION public.comments_notify() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  INSERT INTO notifications (recipient_id, actor_id, type, sample_id, metadata)
  SELECT s.user_id, NEW.user_id, 'comment', NEW.sample_id,
         jsonb_build_object('comment_id', NEW.id, 'body_preview', left(NEW.body, 140))
    FROM samples s
   WHERE s.id = NEW.sample_id AND s.user_id <> NEW.user_id;
  RETURN NULL;
END;
$$;

-- A notification written before comments were named in it is the oldest one of the same
-- person on the same design that shows the comment's opening words.
CREATE OR REPLACE FUNCTION public.comments_unnotify() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  DELETE FROM notifications
   WHERE type = 'comment' AND jsonb_typeof(metadata) = 'object' AND metadata ->> 'comment_id' = OLD.id::text;
  IF NOT FOUND THEN
    DELETE FROM notifications WHERE id = (
      SELECT n.id FROM notifications n
       WHERE n.type = 'comment' AND n.sample_id = OLD.sample_id AND n.actor_id = OLD.user_id
         AND jsonb_typeof(n.metadata) = 'object' AND NOT n.metadata ? 'comment_id'
         AND n.metadata ->> 'body_preview' = left(OLD.body, 140)
       ORDER BY n.created_at LIMIT 1);
  END IF;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER comments_unnotify AFTER DELETE ON public.comments
  FOR EACH ROW EXECUTE FUNCTION public.comments_unnotify();

-- Trigger functions are not procedures: clients never call them.
REVOKE EXECUTE ON FUNCTION public.comments_unnotify() FROM PUBLIC, anon, authenticated;

-- Public, unarchived designs of people other than `viewer`, as the discover feeds show them:
-- the design, its author while the author's profile is public and, for a processed video, its
-- motion; popularity is saves and ratings together.
CREATE OR REPLACE FUNCTION public.vorla_discover_rows(viewer uuid)
RETURNS TABLE (id uuid, name text, category_name text, screenshot_path text, saves_count integer,
               author_username text, author_display_name text, author_avatar_path text, motion jsonb,
               popularity bigint, created_at timestamptz)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT s.id, s.name, s.category_name, s.screenshot_path, s.saves_count,
         CASE WHEN p.is_profile_public THEN p.username END,
         CASE WHEN p.is_profile_public THEN p.display_name END,
         CASE WHEN p.is_profile_public THEN p.avatar_path END,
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
