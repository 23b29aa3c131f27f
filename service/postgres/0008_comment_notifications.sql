-- A comment's notification names the comment, and goes when the comment goes. Twin of
-- service/migrations/0008_comment_notifications.sql: the words of a deleted comment do not stay
-- in the design owner's inbox.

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
