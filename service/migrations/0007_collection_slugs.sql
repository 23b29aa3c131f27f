-- One slug per person's collections, so that a collection can be made once by its slug
-- (an upsert on user_id and slug) and its web address names one collection. Collections
-- without a slug are not affected.

CREATE UNIQUE INDEX collections_user_id_slug_key ON collections (user_id, slug);
