-- The inbox rows the community writes. Twin of service/migrations/0006_notification_writes.sql:
-- whoever follows someone, saves or comments on another person's design leaves a notification
-- for that person. Nobody is notified of their own acts.

CREATE OR REPLACE FUNCTION public.follows_notify() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NEW.follower_id <> NEW.following_id THEN
    INSERT INTO notifications (recipient_id, actor_id, type) VALUES (NEW.following_id, NEW.follower_id, 'follow');
  END IF;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER follows_notify AFTER INSERT ON public.follows
  FOR EACH ROW EXECUTE FUNCTION public.follows_notify();

CREATE OR REPLACE FUNCTION public.saves_notify() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  INSERT INTO notifications (recipient_id, actor_id, type, sample_id)
  SELECT s.user_id, NEW.user_id, 'save', NEW.sample_id FROM samples s
   WHERE s.id = NEW.sample_id AND s.user_id <> NEW.user_id;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER saves_notify AFTER INSERT ON public.saves
  FOR EACH ROW EXECUTE FUNCTION public.saves_notify();

CREATE OR REPLACE FUNCTION public.comments_notify() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  INSERT INTO notifications (recipient_id, actor_id, type, sample_id, metadata)
  SELECT s.user_id, NEW.user_id, 'comment', NEW.sample_id, jsonb_build_object('body_preview', left(NEW.body, 140))
    FROM samples s
   WHERE s.id = NEW.sample_id AND s.user_id <> NEW.user_id;
  RETURN NULL;
END;
$$;
CREATE OR REPLACE TRIGGER comments_notify AFTER INSERT ON public.comments
  FOR EACH ROW EXECUTE FUNCTION public.comments_notify();

-- Trigger functions are not procedures: clients never call them.
REVOKE EXECUTE ON FUNCTION public.follows_notify(), public.saves_notify(), public.comments_notify()
  FROM PUBLIC, anon, authenticated;
